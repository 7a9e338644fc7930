#pragma once

namespace gvia {

// Joins the windows of the program's parts that open one another through hooks (the file
// register's client and lawyer pickers, the card, the guided steps, the diary notices). Run
// once when the program starts, before the first window.
void ConnectWindowLinks();

}  // namespace gvia
