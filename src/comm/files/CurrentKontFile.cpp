#include "comm/files/CurrentKontFile.h"

namespace gvia {

CurrentKontFile& currentKontFile() {
  static CurrentKontFile current;
  return current;
}

}  // namespace gvia
