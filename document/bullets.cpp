/*
 * Decodes the bullet's picture from its hex table entry and tints it when Color is not 0.
 */
#include "document/bullets.h"

#include "document/bullet_images_data.h"
#include "toolkit/core/colors.h"
#include "toolkit/img/hex_images.h"

namespace doc {

// There is one image per bullet value, so every in-range value has an entry.
static_assert(kNumBulletImages == kNumBullets);

QImage GetBulletImage(tBullet Bullet, int Color) {
  if (Bullet < btNone || Bullet > btSquareBig2Fill) return {};
  QImage imagen = tk::BGRADesdeHex(kBulletImagesHex[Bullet]);
  if (Color != 0) tk::ColoreaBGRA(imagen, Color, tk::clNone);
  return imagen;
}

}  // namespace doc
