#pragma once
#include "kit/tools/PlumToolsDummy.h"

namespace Plumora {

/// The iOS form of the bridge in this Android build: like the dummy, except that a value read
/// answers the caller's default.
class PlumToolsIOS : public PlumToolsDummy {
public:
    std::string GetValue(const std::string&, const std::string& _default_value) override { return _default_value; }
};

}  // namespace Plumora
