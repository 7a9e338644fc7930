/*
 * Answers an FTP client from a thread of its own, so that an upload can be tested without a real
 * server. The constructor opens the control port and starts serve(), which accepts one client and
 * replies to its commands until QUIT, a lost connection or a timeout. EPSV opens a second port for
 * the data, and STOR reads the file from it, so a client must send them in that order. The
 * destructor ends the wait for a client and joins the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace gvia::test {

// A stand-in FTP server on the loopback: one session, passive mode, one user and password. It
// keeps the commands it was sent and the bytes of the file stored.
class FtpStandIn {
 public:
  // The port is bound before the thread starts, so port() is valid as soon as the object exists. A
  // client that connects early waits in the listen queue.
  FtpStandIn(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {
    control_ = listenOn(port_);
    thread_ = std::thread([this] { serve(); });
  }
  // Shutting the listening socket down wakes a thread still waiting for a client; without it join
  // could last until the wait runs out.
  ~FtpStandIn() {
    ::shutdown(control_, SHUT_RDWR);
    ::close(control_);
    thread_.join();
  }
  int port() const { return port_; }
  std::vector<std::string> commands;
  std::string storedName;
  // Complete by the time the client gets reply 226, which is sent after the last bytes are
  // appended.
  std::string stored;

 private:
  // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads back
  // which one. Tests therefore need no fixed port number.
  static int listenOn(int& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, 1);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    return s;
  }
  // Gives up after ten seconds and returns -1, so a client that does not come cannot hang the
  // test.
  static int acceptWithin(int s) {
    timeval t{10, 0};
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    if (::select(s + 1, &set, nullptr, nullptr, &t) <= 0) return -1;
    const int c = ::accept(s, nullptr, nullptr);
    if (c >= 0) ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    return c;
  }
  static void say(int c, const std::string& line) { (void)!::write(c, (line + "\r\n").data(), line.size() + 2); }
  // Reads byte by byte up to LF and drops a CR before it. A line cut off by a close or a timeout
  // returns false and is not recorded as a command.
  static bool readLine(int c, std::string& line) {
    line.clear();
    char ch;
    while (::read(c, &ch, 1) == 1) {
      if (ch == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
      }
      line += ch;
    }
    return false;
  }
  void serve() {
    const int c = acceptWithin(control_);
    if (c < 0) return;
    say(c, "220 stand-in ready");
    int data = -1;
    std::string line;
    while (readLine(c, line)) {
      commands.push_back(line);
      const std::string verb = line.substr(0, line.find(' '));
      const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
      if (verb == "USER") {
        say(c, "331 password please");
      } else if (verb == "PASS") {
        // PASS itself is already the last entry, so the one before it, at size - 2, must be USER
        // with the right name. Any command between the two makes the login fail.
        if (arg == password_ && commands.size() >= 2 && commands[commands.size() - 2] == "USER " + user_)
          say(c, "230 logged in");
        else
          say(c, "530 Login incorrect");
      } else if (verb == "PWD") {
        say(c, "257 \"/\"");
      } else if (verb == "CWD") {
        say(c, "250 ok");
      } else if (verb == "TYPE") {
        say(c, "200 ok");
      } else if (verb == "EPSV") {
        int port = 0;
        data = listenOn(port);
        // The client reads the port between the bars: port 50000 is sent as (|||50000|). The
        // address is left out, as the client uses the same host.
        say(c, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
      } else if (verb == "STOR") {
        storedName = arg;
        say(c, "150 go on");
        // The 150 reply goes out before the data connection is accepted. The end of the file is
        // the client closing that connection, which ends the read loop below.
        const int d = acceptWithin(data);
        char buf[4096];
        ssize_t n;
        while (d >= 0 && (n = ::read(d, buf, sizeof buf)) > 0) stored.append(buf, size_t(n));
        if (d >= 0) ::close(d);
        ::close(data);
        data = -1;
        say(c, "226 stored");
      } else if (verb == "QUIT") {
        say(c, "221 bye");
        break;
      } else {
        say(c, "502 not here");
      }
    }
    ::close(c);
  }
  std::string user_;
  std::string password_;
  int control_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace gvia::test
