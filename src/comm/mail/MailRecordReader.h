#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "formats/MailLayouts.h"

namespace gvia {

// A field whose text its column cannot hold (a key date that is no date, a notice date that is
// no date, a status that is no number). The mail reader leaves such a field empty (a line whose
// key date it is, out) and names it among the line's problems; the file is taken in.
class MailFieldError : public GviaError {
 public:
  MailFieldError(QString column, QString value);
  const QString& column() const { return column_; }
  const QString& value() const { return value_; }

 private:
  QString column_;
  QString value_;
};

// One field's text as its column takes it; std::nullopt leaves the column as it was (a blank
// or impossible date, a blank status). Throws MailFieldError for a text the column cannot hold.
std::optional<QVariant> convertMailField(const MailField& field, QByteArrayView text);

// The field's text cut from the line: a field past the end of the line is empty, one that runs
// past it is cut there; the last field of a layout that reads the rest of the line takes
// everything from its start on.
QByteArrayView cutMailField(QByteArrayView line, const MailField& field, bool restOfLine);

// A field of a line read that its column could not hold: the column was left empty, or, for a
// date of the row's key, the line was not filed at all (a row found by no date would be another's).
struct MailFieldProblem {
  QString column;
  QString value;
  bool lineLeftOut = false;
};

// The record dispatcher: files one mail line into its table by its record layout. The
// communication database must be open; the proceedings table is reached in the proceedings
// database, attached to the same connection so that one transaction covers both.
class MailRecordReader {
 public:
  explicit MailRecordReader(const Database& kont);
  ~MailRecordReader();
  MailRecordReader(const MailRecordReader&) = delete;
  MailRecordReader& operator=(const MailRecordReader&) = delete;

  // Columns 1-4 of the line being read.
  QString MailEventCode;
  // The office of the mail file or full dump being read (two digits).
  QString MailOffice;

  // Sets MailEventCode and files the line by the layout of its type (columns 5-6); a line of
  // any other type writes nothing. A database failure throws GviaError; a field its column
  // cannot hold is left empty, or leaves its line out, and is named in lineProblems().
  void ReadMailLine(QByteArrayView line);
  // The fields of the last line read that their columns could not hold, in layout order.
  const std::vector<MailFieldProblem>& lineProblems() const;
  // Of the file numbers given (as mailLineFileNumber reads them), those of which no table a
  // line fills holds a row: files no mail stored a line of, or whose rows went with them.
  QSet<QString> numbersHeldNowhere(const QSet<QString>& numbers) const;

 private:
  // A layout's statements, prepared on its first line and kept for the reader's life, so a
  // line runs them without looking its SQL text up again.
  struct Sql {
    std::shared_ptr<Statement> find;    // rowid of the row with the key
    std::shared_ptr<Statement> insert;  // every field of the layout (a notice: with its two marks)
    std::shared_ptr<Statement> update;  // every field of the layout, by rowid
    std::shared_ptr<Statement> twins;   // the file record: the rows of a file number, kept one last
    QList<qsizetype> keyAt;             // the place among the fields of each key column
  };
  Sql& sqlOf(const MailRecordLayout& layout);
  QString tableRef(const MailRecordLayout& layout) const;
  void readByKey(const MailRecordLayout& layout, QByteArrayView line);
  void readTik(const MailRecordLayout& layout, QByteArrayView line);
  void readNotice(const MailRecordLayout& layout, QByteArrayView line);
  void readMeida(const MailRecordLayout& layout, QByteArrayView line);

  // A line's fields as they are bound, with the room their texts are written in; kept from
  // line to line so that a line allocates nothing.
  struct Row;
  std::unique_ptr<Row> row_;
  Database db_;
  bool alichAttached_ = false;
  std::vector<std::optional<Sql>> sql_;  // by the layout's place among the layouts
  // The inserts of information lines, by the set of fields a line writes (a bit for each).
  QHash<quint32, std::shared_ptr<Statement>> meidaInserts_;
  // MAX(RATZ_IN_TIK) of the information rows of a file number (Null when it has none), kept
  // while the database is written by this connection only; nullptr: ask the database.
  QVariant* highestMeida(const QVariant& number);
  std::optional<QHash<QString, QVariant>> meidaHighest_;
  QVariant meidaHighestOfNull_;
  qlonglong meidaVersion_ = 0;
};

}  // namespace gvia
