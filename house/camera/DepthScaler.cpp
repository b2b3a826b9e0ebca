#include "house/camera/DepthScaler.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<DepthScaler>("DepthScaler");
// The stagger lives as long as the program run: a test's new engine is a new run.
static const bool offsetTracked = (ServiceRegistry::Track([] { DepthScaler::offs = 0; }), true);

float DepthScaler::ScaleAtZ(float z) const { return scaleParam + z / -10.0f * 0.25f; }

void DepthScaler::Scale() {
    float s = scaleMultiplier * ScaleAtZ(transform()->position().z);
    transform()->SetLocalScale({s, s, s});
}

void DepthScaler::Start() {
    if (!incrementOffset) return;
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({p.x, p.y, p.z + static_cast<float>(offs) * 0.0001f});
    ++offs;
}
