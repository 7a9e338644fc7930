#pragma once

namespace gvia {

// Copies the office's settings rows into the context: the office's lawyer (OfficeLawyerRow)
// into CurAodNum, the communication side's INFORM (sender number, name, the
// work mode as LoadWorkModeSettings reads it, the administrator password as stored, the
// several-databases switch) into the office settings, and then chooses the proceedings
// database (AlichMdbPath): Kont_Alich under the data root when the office works with several
// databases and that file exists, the communication database otherwise. A Null field leaves its setting cleared; MultiKont is
// kept when the row has no value for it. Database failures are thrown to the caller.
void LoadInformSettings();

// Reads the communication work mode (the ID-list and office-list switches, keep-out, the
// search name) from the communication settings row as it stands now into the office settings;
// all cleared when there is no row. Another workstation may change it at any time, so the mail
// intake, the build from dumps, the marking of files and the work-mode window read it afresh
// before they act by it.
void LoadWorkModeSettings();

// The VAT rate as the office database stores it now (KVOIEM.Maam), in percent; 0 when there
// is none. Read where a figure is made, not kept from start-up: a rate saved at another
// workstation holds at once for every debt, letter and report made here.
double StoredMaam();

}  // namespace gvia
