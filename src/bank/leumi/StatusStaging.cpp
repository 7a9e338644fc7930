/*
 * Fills the staging tables on a background thread while the caller goes on forming records.
 * Batches pass through a bounded queue under one mutex; the thread empties the tables, inserts the
 * header if there is one, then the batches in the order handed over. An error on the thread ends
 * the staging and waits for finish(), which must follow the last hand(). Destroying the stager
 * without finish() drops the batches still queued.
 */
#include <deque>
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
  // A negative cache_size counts KiB, so this asks for 64 MiB.
  db_.exec(u"PRAGMA cache_size = -65536"_s);
}

LargePageCache::~LargePageCache() {
  try {
    db_.exec(u"PRAGMA cache_size = %1"_s.arg(size_.toLongLong()));
  } catch (...) {
    // The size only affects speed; a destructor must not throw.
  }
}

Stager::Stager(const Database& adv, const std::optional<StatusRecord>& header, bool vectors) {
  // Without a header ADV_00 is not emptied, so its rows stay as they are.
  if (header) {
    header_.emplace(1, vectors);
    header_->add(*header->layout, header->text);
    deletes_.push_back(adv.preparedShared(u"DELETE FROM ADV_00"_s));
  }
  for (const BankOutLayout& l : StatusLayouts()) {
    if (l.code != u"00"_s)
      deletes_.push_back(adv.preparedShared(u"DELETE FROM %1"_s.arg(quoteName(l.table))));
    // One insert per table, its columns in the layout's order, reused for every row.
    QStringList columns, marks;
    for (const BankOutField& f : l.fields) {
      columns << quoteName(f.column);
      marks << u"?"_s;
    }
    // Prepared for 00 too: stage() picks the insert by the record's kind, which is the layout's
    // position.
    inserts_.push_back(adv.preparedShared(
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(l.table), columns.join(u','), marks.join(u','))));
  }
  // Started last, because run() uses the statements at once.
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
  // The inserts stay in the connection's cache: they keep no pointer into the records.
  for (const auto& insert : inserts_) insert->clearBindings();
}

void Stager::hand(FormedBatch records) {
  if (records.size() == 0) return;
  {
    std::unique_lock lock(mutex_);
    // A full queue holds the caller back; stopped_ also ends the wait, or a failed staging would
    // block it forever.
    taken_.wait(lock, [&] { return stopped_ || waiting_.size() < kWaiting; });
    // A staging that stopped has its error for finish(); the records would go nowhere.
    if (stopped_) return;
    waiting_.push_back(std::make_unique<FormedBatch>(std::move(records)));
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
  // Read without the lock, since the join has already ended the thread that sets it.
  if (error_) std::rethrow_exception(error_);
}

void Stager::run() {
  try {
    for (const auto& d : deletes_) {
      while (d->step()) {
      }
      d->reset();
    }
    if (header_) stage(*header_, 0);
    for (;;) {
      std::unique_ptr<FormedBatch> batch;
      {
        std::unique_lock lock(mutex_);
        // After closed_ the loop still drains the queue, while cancelled_ leaves at once.
        wake_.wait(lock, [&] { return cancelled_ || !waiting_.empty() || closed_; });
        if (cancelled_ || waiting_.empty()) break;
        batch = std::move(waiting_.front());
        waiting_.pop_front();
      }
      taken_.notify_one();
      // Inserted outside the lock, so the caller can queue meanwhile.
      for (std::size_t i = 0; i < batch->size(); ++i) stage(*batch, i);
    }
  } catch (...) {
    error_ = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    waiting_.clear();
  }
  taken_.notify_all();
}

void Stager::stage(const FormedBatch& batch, std::size_t record) {
  Statement& insert = *inserts_[std::size_t(batch.kind(record))];
  const std::size_t fields = batch.fields(record, views_, room_);
  insert.bindUtf8Texts(std::span<const QByteArrayView>(views_.data(), fields));
  while (insert.step()) {
  }
  insert.reset();
}

}  // namespace gvia::statusfile
