#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>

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

}  // namespace gvia::test
