/*
 * Sends a file to an FTP server with libcurl and keeps that server's settings in the INFORM table.
 * The upload checks the settings and the host, reads the whole file into memory, opens the sealed
 * password and lets curl draw the bytes through a read callback. Loading and saving pick their
 * INFORM row with the same subquery, so what one stores the other finds. Loading copes with a
 * table that has no FTP_HOST column yet; saving adds the columns first.
 */
#include "comm/mail/MissingUpload.h"

#include <curl/curl.h>
#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>

#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/secrets/SecretStore.h"
#include "schema/builders/KontTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The state the read callback keeps between calls: sent counts the bytes already handed to curl
// and stays between 0 and the size of data.
struct Upload {
  QByteArray data;
  qsizetype sent = 0;
};

// Hands curl the next piece, the smaller of its room and what is left. With 40000 bytes and room
// for 16384, the calls give 16384, 16384 and 7232; a further call gives 0, which curl takes as the
// end of the data.
size_t readChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, size_t(upload->data.size() - upload->sent));
  memcpy(buffer, upload->data.constData() + upload->sent, n);
  upload->sent += qsizetype(n);
  return n;
}

// The password in memory only for the call, wiped afterwards.
struct ClearText {
  // Must stay the only holder of its bytes: data() on a shared QByteArray makes a copy first, and
  // the wipe would then clear the copy only.
  QByteArray bytes;
  ~ClearText() {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
  }
};

}  // namespace

void UploadMissingList(const QString& listPath, const MissingUploadSettings& settings, const SecretStore& store,
                       std::chrono::seconds limit) {
  if (!settings.isSet())
    throw GviaError(err::General, u"לא הוגדרו שרת, משתמש וסיסמה לשידור רשימת הקבצים החסרים."_s);
  // A host name, or an address, with an optional port: nothing that could change the URL.
  static const QRegularExpression hostForm(u"^[A-Za-z0-9.-]+(:[0-9]{1,5})?$"_s);
  // "office.example:2121" passes, while a slash, an at sign or a space is refused. Spaces around
  // the name are refused as well; LoadMissingUploadSettings has trimmed them off already.
  if (!hostForm.match(settings.host).hasMatch())
    throw GviaError(err::General, u"כתובת השרת \"%1\" אינה תקינה."_s.arg(settings.host));
  QFile file(listPath);
  if (!file.open(QIODevice::ReadOnly))
    throw GviaError(err::FileNotFound, u"לא ניתן לקרוא את הקובץ %1"_s.arg(listPath));
  // Reading everything first gives curl an exact size and lets the file be closed before the slow
  // part begins.
  Upload upload{file.readAll(), 0};
  file.close();

  // The global set-up of libcurl belongs to the process, so it runs once however many uploads
  // follow, also when two threads start together.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) throw GviaError(err::General, u"לא ניתן להפעיל את רכיב התקשורת."_s);
  // Frees the handle on every way out, the throws below included.
  struct Cleanup {
    CURL* c;
    ~Cleanup() { curl_easy_cleanup(c); }
  } cleanup{curl};

  // "%2F" first: the client changes to "/" and then stores the file under its own name.
  const QByteArray url = "ftp://" + settings.host.toLatin1() + "/%2F" +
                         QUrl::toPercentEncoding(QFileInfo(listPath).fileName());
  const QByteArray userName = settings.user.toUtf8();
  ClearText password{store.open(settings.sealedPassword).toUtf8()};
  // Starts empty, so that after a failure an empty buffer means curl wrote no text of its own and
  // the general text for the code is used.
  char errors[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_USERNAME, userName.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.bytes.constData());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  // curl_easy_setopt is variadic and converts nothing: each number must be passed in the exact
  // type its option reads, curl_off_t here and long for the others.
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  // Limits the whole transfer, connecting included, in seconds. To curl a 0 means no limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limit.count()));
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) {
    const QString reason = errors[0] ? QString::fromLocal8Bit(errors) : QString::fromLatin1(curl_easy_strerror(code));
    throw GviaError(err::General,
                    u"שידור רשימת הקבצים החסרים לשרת %1 נכשל: %2"_s.arg(settings.host, reason));
  }
}

namespace {
// The row with the lowest OD_NUM, and among equals the lowest rowid. In an empty table it yields
// NULL, which no rowid equals, so a query or update using it touches nothing.
const QString kFirstInformRow = QStringLiteral("(SELECT rowid FROM INFORM ORDER BY OD_NUM, rowid LIMIT 1)");
}  // namespace

// A missing column or an empty table is no error here: the settings come back empty, and isSet()
// is then false.
MissingUploadSettings LoadMissingUploadSettings(const QString& kontPath) {
  MissingUploadSettings s;
  const Database db = Database::open(kontPath);
  const QVariant has = db.scalar(u"SELECT 1 FROM pragma_table_info('INFORM') WHERE name = 'FTP_HOST'"_s);
  if (!has.isValid()) return s;
  const Recordset r =
      db.query(u"SELECT FTP_HOST, FTP_USER, FTP_PASS FROM INFORM WHERE rowid = "_s + kFirstInformRow);
  if (r.recordCount() == 0) return s;
  s.host = r.text(u"FTP_HOST"_s).trimmed();
  s.user = r.text(u"FTP_USER"_s);
  s.sealedPassword = r.text(u"FTP_PASS"_s);
  return s;
}

void SaveMissingUploadSettings(const QString& kontPath, const QString& host, const QString& user,
                               const QString& password, const SecretStore& store) {
  // The columns must be there before the UPDATE names them, and they are added before the
  // transaction below takes the write lock.
  for (const QString& field : {u"FTP_HOST"_s, u"FTP_USER"_s, u"FTP_PASS"_s})
    AddDeclaredField(kontPath, kontTable(u"INFORM"_s), field);
  // Sealed before the transaction starts, so a failure to seal leaves the stored row as it was.
  const QString sealed = password.isEmpty() ? QString() : store.seal(password);
  const Database db = Database::open(kontPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Without this check an UPDATE on an empty table would change no row and still look like a
  // successful save.
  if (!db.scalar(u"SELECT 1 FROM INFORM LIMIT 1"_s).isValid())
    throw GviaError(err::General, u"יש להגדיר תחילה את משתמש התקשורת."_s);
  db.exec(u"UPDATE INFORM SET FTP_HOST = ?, FTP_USER = ? WHERE rowid = "_s + kFirstInformRow, {host.trimmed(), user});
  // Runs in the same transaction as the host and user, so a new password never stands beside the
  // old server.
  if (!sealed.isEmpty()) db.exec(u"UPDATE INFORM SET FTP_PASS = ? WHERE rowid = "_s + kFirstInformRow, {sealed});
  tx.commit();
}

}  // namespace gvia
