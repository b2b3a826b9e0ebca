/*
 * Sets owl's x and y scale to 0.3 once, if the screen is portrait at start; later turns do not
 * change it.
 */
#include "foundation/screen/OrientationFix.h"

#include "engine/camera/Screen.h"

void OrientationFix::Start() {
    engine::ScreenOrientation orientation = engine::Screen::orientation();
    bool portrait = orientation == engine::ScreenOrientation::Portrait ||
                    orientation == engine::ScreenOrientation::PortraitUpsideDown;
    if (!portrait || !owl) return;
    engine::Vec3 scale = owl->localScale();
    owl->SetLocalScale({0.3f, 0.3f, scale.z});
}
