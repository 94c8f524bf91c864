#pragma once
// Built-in bullet pictures, one per tBullet value.

#include <QImage>

#include "document/doc_enums.h"

namespace doc {

// A new 160 x 160 ARGB32 picture of the bullet. A Color other than 0 is added to the red,
// green and blue of every pixel with alpha >= 11 (capped at 255); Color 0 leaves it black.
// A value outside btNone..btSquareBig2Fill gives a null image.
QImage GetBulletImage(tBullet Bullet, int Color);

}  // namespace doc
