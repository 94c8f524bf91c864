#pragma once
// Sets the process time zone (TZ) for the life of the object and restores the previous one.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace prueba {

class ZonaLocal {
 public:
  explicit ZonaLocal(const char* zona) {
    if (const char* antes = getenv("TZ")) antes_ = antes;
    setenv("TZ", zona, 1);
    tzset();
  }
  ~ZonaLocal() {
    if (antes_)
      setenv("TZ", antes_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZonaLocal(const ZonaLocal&) = delete;
  ZonaLocal& operator=(const ZonaLocal&) = delete;

 private:
  std::optional<std::string> antes_;
};

}  // namespace prueba
