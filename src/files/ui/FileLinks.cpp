#include "files/ui/FileLinks.h"

namespace gvia {

FileLinks& fileLinks() {
  static FileLinks links;
  return links;
}

}  // namespace gvia
