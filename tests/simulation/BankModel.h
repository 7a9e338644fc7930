#pragma once

// What the simulated office keeps of a file for the banks and its documents: the tie of a bank
// file to the bank's own number, the documents attached to it, and its request to open an
// execution file; and the office's details the bank files carry.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace gvia::sim {

struct SimAttachment {
  QString subject;
  QByteArray content;
};

struct SimBankFile {
  QString number, serial;  // the bank's file number (seven digits) and serial (three); empty: no tie
  QMap<QString, SimAttachment> attachments;  // file name -> document
  bool officeGiven = false;  // its execution office typed for a request to open (office 12)
  bool requested = false;    // a request to open went out and the file is not opened yet
};

struct BankModel {
  bool lawyer = false;       // the office's lawyer entered
  bool leumiSender = false;  // the sender's details of the status file entered
  bool arabOffice = false;   // the office's details for the Arab bank entered
  int hapoalimSends = 0;     // the running number of the last send to Bank Hapoalim
  int lastBankNumber = 0;    // the bank file numbers given so far
  bool executionOffice = false;  // execution office 12 entered in the office's list
};

}  // namespace gvia::sim
