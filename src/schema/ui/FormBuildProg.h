#pragma once

#include <QWidget>

class QLabel;

namespace gvia {

// The notice "the system is building its data". LabelBuild would name what is being built;
// nothing shows the window today: the fix runs announce themselves with message boxes.
class FormBuildProg : public QWidget {
 public:
  explicit FormBuildProg(QWidget* parent = nullptr);

  QLabel* LabelBuild;
};

}  // namespace gvia
