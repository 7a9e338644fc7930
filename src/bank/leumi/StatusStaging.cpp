#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bank/leumi/StatusFileSteps.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::statusfile {

using namespace Qt::StringLiterals;

LargePageCache::LargePageCache(const Database& db) : db_(db), size_(db.scalar(u"PRAGMA cache_size"_s)) {
  db_.exec(u"PRAGMA cache_size = -65536"_s);
}

LargePageCache::~LargePageCache() {
  try {
    db_.exec(u"PRAGMA cache_size = %1"_s.arg(size_.toLongLong()));
  } catch (...) {
    // The size only affects speed; a destructor must not throw.
  }
}

Stager::Stager(const Database& adv, const std::optional<StatusRecord>& header) : header_(header) {
  if (header_) deletes_.push_back(adv.preparedShared(u"DELETE FROM ADV_00"_s));
  for (const BankOutLayout& l : StatusLayouts()) {
    if (l.code != u"00"_s)
      deletes_.push_back(adv.preparedShared(u"DELETE FROM %1"_s.arg(quoteName(l.table))));
    // One insert per table, its columns in the layout's order, reused for every row.
    QStringList columns, marks;
    for (const BankOutField& f : l.fields) {
      columns << quoteName(f.column);
      marks << u"?"_s;
    }
    inserts_.push_back(adv.preparedShared(
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(l.table), columns.join(u','), marks.join(u','))));
  }
  thread_ = std::thread([this] { run(); });
}

Stager::~Stager() {
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      cancelled_ = true;
      closed_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The inserts stay in the connection's cache: they keep no pointer into the row buffer.
  for (const auto& insert : inserts_) insert->clearBindings();
}

void Stager::hand(std::vector<StatusRecord> records) {
  if (records.empty()) return;
  // The records' lines are made ready for the file here, on the forming thread, which has time
  // to spare while the staging one inserts.
  auto batch = std::make_unique<Batch>(Batch{std::move(records), {}, {}});
  batch->bytes.reserve(qsizetype(batch->records.size()) * (kLineWidth + 2));
  batch->ends.reserve(batch->records.size());
  for (const StatusRecord& r : batch->records) {
    appendLine(batch->bytes, r.text);
    batch->ends.push_back(batch->bytes.size());
  }
  {
    const std::lock_guard lock(mutex_);
    batches_.push_back(std::move(batch));
  }
  wake_.notify_one();
}

void Stager::finish() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_one();
  thread_.join();
  if (error_) std::rethrow_exception(error_);
}

std::vector<FormedLine> Stager::lines() const {
  std::vector<FormedLine> all;
  for (const auto& b : batches_) {
    qsizetype at = 0;
    for (std::size_t i = 0; i < b->records.size(); ++i) {
      all.push_back({&b->records[i], QByteArrayView(b->bytes).sliced(at, b->ends[i] - at)});
      at = b->ends[i];
    }
  }
  return all;
}

void Stager::run() {
  try {
    for (const auto& d : deletes_) {
      while (d->step()) {
      }
      d->reset();
    }
    if (header_) stage(*header_);
    for (std::size_t next = 0;; ++next) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return cancelled_ || next < batches_.size() || closed_; });
        if (cancelled_ || next >= batches_.size()) return;
        batch = batches_[next].get();
      }
      for (const StatusRecord& r : batch->records) stage(r);
    }
  } catch (...) {
    error_ = std::current_exception();
  }
}

void Stager::stage(const StatusRecord& r) {
  Statement& insert = *inserts_[std::size_t(r.layout - StatusLayouts().constData())];
  utf8_.resize(r.text.size() * 3);
  views_.clear();
  const char16_t* const text = reinterpret_cast<const char16_t*>(r.text.constData());
  // A line without surrogates is encoded at once; each field is then the bytes of its characters,
  // one for a code below 0x80, two below 0x800, three above. The fields' sizes are counted first,
  // in the one pass that also looks for surrogates.
  bool atOnce = r.text.size() == kLineWidth && r.layout->width() == kLineWidth;
  if (atOnce) {
    bool surrogates = false;
    const char* o = utf8_.data();
    const char16_t* c = text;
    for (const BankOutField& f : r.layout->fields) {
      qsizetype bytes = 0;
      for (const char16_t* const end = c + f.width; c < end; ++c) {
        bytes += 1 + (*c >= 0x80) + (*c >= 0x800);
        surrogates |= QChar::isSurrogate(*c);
      }
      views_.emplace_back(o, bytes);
      o += bytes;
    }
    atOnce = !surrogates;
    if (atOnce) utf8Encoder_.appendToBuffer(utf8_.data(), r.text);
  }
  if (!atOnce) {
    views_.clear();
    char* o = utf8_.data();
    qsizetype at = 0;
    for (const BankOutField& f : r.layout->fields) {
      char* const start = o;
      o = utf8Encoder_.appendToBuffer(o, QStringView(r.text).mid(at, f.width));
      at += f.width;
      views_.emplace_back(start, o - start);
    }
  }
  insert.bindUtf8Texts(views_);
  while (insert.step()) {
  }
  insert.reset();
}

}  // namespace gvia::statusfile
