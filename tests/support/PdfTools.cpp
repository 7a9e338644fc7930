/*
 * Runs poppler's command-line tools as child processes and reads text, page counts and placed
 * words out of what they print. The readers all go through runPdfTool, so a tool that cannot start
 * gives an empty string, and from it 0 pages and no words.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace gvia::test {

QString runPdfTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(30000);
  static const QRegularExpression marks(QStringLiteral("[\u202A-\u202E]"));
  return QString::fromUtf8(p.readAllStandardOutput()).remove(marks);
}

QString pdfText(const QString& pdf) {
  return runPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

int pdfPageCount(const QString& pdf) {
  static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
  const auto m = pages.match(runPdfTool(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QList<PdfWord> pdfWords(const QString& pdf) {
  const QString html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // One pattern finds page tags and words alike, so matches come in document order and a word
  // belongs to the last page tag before it, counted from 1.
  static const QRegularExpression word(QStringLiteral(
      R"re(<page |<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
  // pdftotext gives points, 72 to the inch, and an inch is 254 tenths of a millimetre: 36 points
  // become 127 units.
  constexpr double kUnitsPerPoint = 254.0 / 72.0;
  QList<PdfWord> words;
  int page = 0;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    // The captured text is still escaped; reading it as HTML turns "&amp;" back into "&".
    words.push_back({page, m.captured(1).toDouble() * kUnitsPerPoint, m.captured(2).toDouble() * kUnitsPerPoint,
                     m.captured(3).toDouble() * kUnitsPerPoint, m.captured(4).toDouble() * kUnitsPerPoint,
                     QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
  }
  return words;
}

QStringList pdfWordsOffTheSheet(const QString& pdf, double sheetWidth) {
  QStringList off;
  for (const PdfWord& w : pdfWords(pdf))
    if (w.left < -1 || w.right > sheetWidth + 1)
      off << QStringLiteral("%1 (%2..%3)").arg(w.text).arg(w.left).arg(w.right);
  return off;
}

}  // namespace gvia::test
