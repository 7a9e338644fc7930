/*
 * Uploads the list of missing mail files to a local FTP server and checks what that server
 * recorded. The settings are saved in the kont database with the password sealed by a SecretStore,
 * so the same store has to be passed again when the list is uploaded.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "FtpStandIn.h"
#include "TestSupport.h"
#include "comm/mail/MailIntake.h"
#include "comm/mail/MissingUpload.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/secrets/SecretStore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::FtpStandIn;

class MissingUploadTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('01234', 'x')"_s);
  }
};

TEST_F(MissingUploadTest, ListGoesToTheSetServerUnderItsOwnName) {
  const SecretStore store = SecretStore::OfOffice();
  EXPECT_FALSE(LoadMissingUploadSettings(context().paths.KontMdbPath).isSet()) << "off until set";
  // The colon in the password shows that it reaches the server whole and is not split as in a
  // user:password pair.
  FtpStandIn server("office7", "s3cr:et");
  SaveMissingUploadSettings(context().paths.KontMdbPath, u"127.0.0.1:%1"_s.arg(server.port()), u"office7"_s,
                            u"s3cr:et"_s, store);
  // Saving again with an empty password box keeps the stored password.
  SaveMissingUploadSettings(context().paths.KontMdbPath, u"127.0.0.1:%1"_s.arg(server.port()), u"office7"_s, {},
                            store);
  const MissingUploadSettings settings = LoadMissingUploadSettings(context().paths.KontMdbPath);
  ASSERT_TRUE(settings.isSet());
  EXPECT_FALSE(settings.sealedPassword.contains(u"s3cr"_s));

  const QString list = WriteMissingList(u"01234"_s, {u"01234004.A12"_s, u"01234005.A12"_s});
  UploadMissingList(list, settings, store);
  EXPECT_EQ(server.storedName, "01234mis.txt");
  EXPECT_EQ(server.stored, "01234004.A12\r\n01234005.A12\r\n");
  std::vector<std::string> order;
  // The other commands of the session may vary; the test fixes just the order of login, folder and
  // store.
  for (const std::string& c : server.commands)
    if (c.rfind("USER", 0) == 0 || c.rfind("PASS", 0) == 0 || c.rfind("CWD", 0) == 0 || c.rfind("STOR", 0) == 0)
      order.push_back(c);
  EXPECT_EQ(order, (std::vector<std::string>{"USER office7", "PASS s3cr:et", "CWD /", "STOR 01234mis.txt"}));
}

TEST_F(MissingUploadTest, RefusedLoginUnsetOrMalformedServerIsAFailure) {
  const SecretStore store = SecretStore::OfOffice();
  const QString list = WriteMissingList(u"01234"_s, {u"01234004.A12"_s});
  EXPECT_THROW(UploadMissingList(list, {}, store), GviaError) << "nothing set: no connection at all";
  {
    FtpStandIn server("office7", "right");
    // Server and user name are right here, so the refusal can come from the password alone.
    const MissingUploadSettings wrong{u"127.0.0.1:%1"_s.arg(server.port()), u"office7"_s, store.seal(u"wrong"_s)};
    EXPECT_THROW(UploadMissingList(list, wrong, store), GviaError);
    EXPECT_TRUE(server.stored.empty());
  }
  // In an address the slash and the @ would end the host or begin another part, so this text has
  // to fail as a GviaError and not be taken for a host name.
  const MissingUploadSettings odd{u"host/evil@x"_s, u"u"_s, store.seal(u"p"_s)};
  EXPECT_THROW(UploadMissingList(list, odd, store), GviaError);
}

}  // namespace
}  // namespace gvia
