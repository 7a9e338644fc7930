/*
 * Copies settings from the office and communication databases into the shared context. The full
 * load takes the lawyer's number, then the INFORM row, then runs the work-mode load, and picks the
 * proceedings database last, because that choice depends on the MultiKont flag read before it. The
 * work-mode load can also run alone and rewrites only its own four settings. The VAT rate goes
 * straight back to the caller and is not kept in the context.
 */
#include "core/results/SettingsLoaders.h"

#include <QFileInfo>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/results/SharedLookups.h"

namespace gvia {

void LoadInformSettings() {
  AppContext& c = ctx();
  OfficeSettings& office = c.office;

  // The office's own lawyer, as the office's data names him (his number, never the licence that
  // names him in the settings).
  office.CurAodNum = OfficeLawyerNumber(c.paths.MainMdbPath);

  // Clearing comes first because the text helper below skips Null fields and would otherwise leave
  // a value of an earlier load standing.
  office.KontOdNum.clear();
  office.KontOfficeName.clear();
  office.KontPassAdmin.clear();
  const Recordset kont = OpenQuery(c.paths.KontMdbPath, QStringLiteral("SELECT * FROM INFORM LIMIT 1"));
  if (!kont.eof()) {
    auto text = [&kont](const char* field, QString& into) {
      const QVariant v = kont.value(QString::fromLatin1(field));
      if (!v.isNull()) into = v.toString();
    };
    auto flag = [&kont](const char* field, bool& into) {
      const QVariant v = kont.value(QString::fromLatin1(field));
      if (!v.isNull()) into = v.toBool();
    };
    text("OD_NUM", office.KontOdNum);
    text("Name", office.KontOfficeName);
    text("PASS_ADMIN", office.KontPassAdmin);
    flag("MULTI_KONT", office.MultiKont);
  }
  LoadWorkModeSettings();

  // The communication database is set again as the default on each load, so a switch turned off or
  // a file since removed falls back to it.
  c.paths.AlichMdbPath = c.paths.KontMdbPath;
  const QString alich = c.paths.DataRootPath + QStringLiteral("Kont/Kont_Alich.db");
  if (office.MultiKont && QFileInfo::exists(alich)) c.paths.AlichMdbPath = alich;
}

void LoadWorkModeSettings() {
  OfficeSettings& office = ctx().office;
  office.ByIdList = false;
  office.ByLishkaList = false;
  office.DoDelTikim = false;
  office.ZociNameList.clear();
  // The settings row is the first by the office's sender number, as the work-mode window
  // writes it.
  const Recordset kont = OpenQuery(ctx().paths.KontMdbPath,
                                   QStringLiteral("SELECT * FROM INFORM ORDER BY OD_NUM, rowid LIMIT 1"));
  if (kont.eof()) return;
  // A column the table lacks reads as an invalid QVariant, which converts to false or to the empty
  // text, the same as the cleared state.
  const auto value = [&kont](const char* field) {
    const QString name = QString::fromLatin1(field);
    return kont.fieldIndex(name) < 0 ? QVariant() : kont.value(name);
  };
  office.ByIdList = value("BYIDLIST").toBool();
  office.ByLishkaList = value("BYLISHKALIST").toBool();
  office.DoDelTikim = value("DO_DEL_TIKIM").toBool();
  office.ZociNameList = value("ZOCI_NAME").toString();
}

double StoredMaam() {
  const Recordset rs = OpenQuery(ctx().paths.MainMdbPath, QStringLiteral("SELECT Maam FROM KVOIEM LIMIT 1"));
  return rs.eof() || rs.isNull(QStringLiteral("Maam")) ? 0.0 : rs.toDouble(QStringLiteral("Maam"));
}

}  // namespace gvia
