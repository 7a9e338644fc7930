/*
 * Shows either the judgment of a file or, for a file of kind 1, its bills and cheques with their
 * total. Both frames sit in one layout and load swaps which is visible. It switches towards the
 * bills only, so clear has to run between two files to bring the judgment frame back. The judgment
 * labels, the bills and the total are filled whatever the kind.
 */
#include "comm/card/ui/TikCardJudgmentTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/ui/RecordsetModel.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardJudgmentTab::TikCardJudgmentTab(FormTQuery2& card) : QWidget(&card) {
  auto* v = new QVBoxLayout(this);
  FramePskDin = new QGroupBox(this);
  FramePskDin->setObjectName(u"FramePskDin"_s);
  auto* g = new QGridLayout(FramePskDin);
  for (int i = 0; i < 10; ++i) LabelPsk[i] = valueLabel(indexed(u"LabelPsk"_s, i), FramePskDin);
  // The numbers are indexes into LabelPsk. A row with two of them shows the values side by side
  // with a dash between: for {0, 7}, label 0 goes to column 1, the dash to column 2 and label 7 to
  // column 3.
  const QList<std::pair<QString, QList<int>>> rows{
      {u"בימ\"ש :"_s, {0, 7}},        {u"מס' תיק בימ\"ש :"_s, {1}}, {u"שנה :"_s, {2}},
      {u"תאריך פס\"ד :"_s, {3}},      {u"קוד פס\"ד :"_s, {4, 8}},   {u"עיקול זמני :"_s, {5}},
      {u"סוג תיק בימ\"ש :"_s, {6, 9}}};
  for (int r = 0; r < rows.size(); ++r) {
    g->addWidget(new QLabel(rows[r].first, FramePskDin), r, 0);
    int c = 1;
    for (int i : rows[r].second) {
      if (c > 1) g->addWidget(new QLabel(u"-"_s, FramePskDin), r, c++);
      g->addWidget(LabelPsk[i], r, c++);
    }
  }
  v->addWidget(FramePskDin);
  FrameChecks = new QGroupBox(this);
  FrameChecks->setObjectName(u"FrameChecks"_s);
  auto* cv = new QVBoxLayout(FrameChecks);
  checksModel = new RecordsetModel({{u"SHTAR_NUM"_s, u"מס' שטר/שיק"_s, {}},
                                    {u"SHTAR_DT"_s, u"ת פרעון"_s, kDmy},
                                    {u"SHTAR_SCHO"_s, u"סכום"_s, u"#,##0.00"_s},
                                    {u"BANK_NUM"_s, u"בנק"_s, {}},
                                    {u"SNIF_NUM"_s, u"סניף"_s, {}},
                                    {u"HESHB_NUM"_s, u"חשבון"_s, {}}},
                                   this);
  DBGridChecks = grid(u"DBGridChecks"_s, checksModel, FrameChecks, &card);
  cv->addWidget(DBGridChecks);
  auto* sum = new QHBoxLayout;
  sum->addWidget(new QLabel(u"סה\"כ :"_s, FrameChecks));
  LabelCheckSum = valueLabel(u"LabelCheckSum"_s, FrameChecks);
  sum->addWidget(LabelCheckSum);
  sum->addStretch();
  cv->addLayout(sum);
  FrameChecks->hide();
  v->addWidget(FrameChecks, 1);
}

void TikCardJudgmentTab::clear() {
  checksModel->setRecordset(Recordset());
  FramePskDin->show();
  FrameChecks->hide();
}

void TikCardJudgmentTab::load(const TikCardData& d) {
  const QStringList texts = JudgmentTexts(d);
  // The loop runs by the length of the list, so JudgmentTexts must give no more than the 10 texts
  // that LabelPsk has room for.
  for (int i = 0; i < texts.size(); ++i) LabelPsk[i]->setText(texts.at(i));
  checksModel->setRecordset(d.checks);
  GoToGridRow(DBGridChecks, 0);
  LabelCheckSum->setText(moneyText(d.checkSum));
  if (d.kind.toInt() == 1) {
    FramePskDin->hide();
    FrameChecks->show();
  }
}

}  // namespace gvia
