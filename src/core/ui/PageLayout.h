#pragma once

#include <QString>
#include <QStringList>

#include "core/ui/PictureDoc.h"

namespace gvia {

// A printed page described as data: one text per form, read line by line, that puts the
// page's controls onto a PictureDoc in reading order. The same page serves the screen, the
// paper and the PDF. Lines:
//
//   # a comment                       (blank lines are ignored)
//   page WIDTH HEIGHT                 the page's size in twips
//   font FAMILY SIZE [bold] [underline]   the font of the controls that follow
//   area NAME RIGHT WIDTH [TOP]       a column of the page, from its right edge leftwards;
//                                     each area keeps its own line; names an area or returns to it
//   below AREA ...                    the current area's line goes below the lowest of the areas
//   gap N                             the current area's line moves down N twips
//   row [HEIGHT]                      ends the line; the next controls stand on a new one
//   frame / endframe                  a rectangle (tag "Shape") around the lines between them
//   hline                             a ruled line (tag "Line") across the area
//   text [OPTIONS] | CAPTION          a label (tag "Text")
//   box NAME [OPTIONS] [| TEXT]       a text box (tag "TextBox")
//   check NAME [OPTIONS] [| CAPTION]  a check box (tag "Check_Text", or "Check" with the option bare)
//   rtf NAME [OPTIONS]                a rich-text box (tag "RTF_TEXT") across the area
//   button NAME [OPTIONS] | CAPTION   a one-button bar on the page, never printed
//   order NAME ...                    the control order of the page's requests (see below)
//   include NAME                      the description NAME.layout of the same folder, read in place
//
// Within a line the controls stand from right to left. OPTIONS are words: w=N (width; a
// label or a check box is measured when none is given), h=N, skip=N (space before the
// control), size=N, bold, plain, tag=T ("-" for none), name=N, code=C (a check box's action
// code, its "DataField"), on (a check box ticked as designed), bare (a check box without a
// printed caption), en (the box takes the English keyboard), fill=KEY and
// rule=fit|set|positive|affidavit (what fills the control: kPageFillProperty,
// kPageFillRuleProperty), follow=NAME gap=N (the control keeps its right edge N twips left of
// the named control's left edge), for=NAME (the rich-text box a button loads). The text after
// "|" is used as it stands, blanks and quote marks included.
//
// Every control keeps its place as designed in kDesignTwipsProperty. The names of "order"
// get kControlOrderProperty 0, 1, 2, ... in that order, the order in which the page's
// requests are asked about after printing.
inline constexpr const char* kDesignTwipsProperty = "DesignTwips";
inline constexpr const char* kControlOrderProperty = "ControlOrder";
inline constexpr const char* kPageFillProperty = "Fill";
inline constexpr const char* kPageFillRuleProperty = "FillRule";
inline constexpr const char* kEnglishKeyboardProperty = "EnglishKeyboard";
inline constexpr const char* kFollowProperty = "Follow";
inline constexpr const char* kFollowGapProperty = "FollowGap";
inline constexpr const char* kLoadsRtfProperty = "LoadsRtf";

// Reads the description and puts its controls on the page. A line that cannot be read is a
// GviaError naming the line, so a wrong description never yields half a page unnoticed.
void LoadPageLayout(PictureDoc* page, const QString& description, const QString& folder = {});
// The same from a file or a resource (":/…").
void LoadPageLayoutFile(PictureDoc* page, const QString& path);

// The width of a text in the font, in twips, as the page shows it.
int textWidthTwips(const QWidget* page, const QFont& font, const QString& text);

}  // namespace gvia
