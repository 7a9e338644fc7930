#pragma once

// An office whose communication database was filled by a mail file that the test writes from
// the record layouts: four execution-office files with their main creditor and main debtor.

#include <QDir>
#include <algorithm>

#include "../../mail/MailSamples.h"
#include "TestSupport.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "core/data/Database.h"

namespace gvia::test {

struct KontFixtureFile {
  QString num;
  QByteArray kind;
  QString zoci, zociId;
  QString haiav, haiavId;
};

// Hebrew as the mail carries it: the letters in visual order.
inline QByteArray hebrewField(const QString& logical) {
  QString visual = logical;
  std::reverse(visual.begin(), visual.end());
  return dos(visual);
}

// Fills the office's communication database from one mail file of the files given.
inline void TakeInKontFiles(AppContext& context, const QString& mailIn, const QList<KontFixtureFile>& files) {
  context.login.WorkDate = QDate(2014, 6, 1);
  context.login.AimdaNum2 = QStringLiteral("01");
  context.paths.MailInPath = mailIn;
  QDir().mkpath(mailIn);
  const MailFolders f = mailFolders();
  QDir().mkpath(f.rcv);
  Database::open(context.paths.KontMdbPath)
      .exec(QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"));
  QByteArrayList lines;
  for (const KontFixtureFile& file : files) {
    const QByteArray num = file.num.toLatin1();
    lines << mailLine(QStringLiteral("01"), QStringLiteral("1000"), {{QStringLiteral("NUM"), num}, {QStringLiteral("K"), file.kind}});
    lines << mailLine(QStringLiteral("04"), QStringLiteral("1000"),
                      {{QStringLiteral("NUM_TIK"), num}, {QStringLiteral("NUM"), "01"},
                       {QStringLiteral("ID"), file.zociId.toLatin1()}, {QStringLiteral("L_NAME"), hebrewField(file.zoci)}});
    lines << mailLine(QStringLiteral("02"), QStringLiteral("1000"),
                      {{QStringLiteral("NUM_TIK"), num}, {QStringLiteral("NUM"), "01"},
                       {QStringLiteral("ID"), file.haiavId.toLatin1()}, {QStringLiteral("L_NAME"), hebrewField(file.haiav)}});
  }
  const QString name = mailFileNameOf(QStringLiteral("12345"), 1, 7);
  writeFile(f.rcv + u'/' + name, mailFile(lines));
  ASSERT_EQ(ManualMail(name, QDate(2014, 5, 1)).outcome, ManualOutcome::Read);
  currentKontFile() = {};
}

}  // namespace gvia::test
