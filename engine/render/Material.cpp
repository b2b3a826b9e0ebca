/*
 * Stores shader parameters in three maps by kind: floats, vectors (colours included) and textures
 * with their tiling. Setters create or overwrite an entry, while getters look it up without
 * inserting, so reading a parameter never makes HasProperty true. One name can hold a value of
 * each kind at once.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Color Material::color() const {
    auto it = vectors_.find(kColor);
    return it == vectors_.end() ? Color::white() : Color{it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& name, Color color) {
    vectors_[name] = Vec4{color.r, color.g, color.b, color.a};
}

// The main colour goes through color() so that it reads white when unset; other names fall back to
// transparent black.
Color Material::GetColor(const std::string& name) const {
    if (name == kColor) return color();
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Color{0, 0, 0, 0} : Color{it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetVector(const std::string& name, Vec4 value) { vectors_[name] = value; }

Vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4{} : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // Only the image is replaced; a scale or offset set earlier under this name stays.
    textures_[name].texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// Works before a texture is set: the new entry has a null texture and a zero offset, and
// HasProperty then reports the name.
void Material::SetTextureScale(const std::string& name, Vec2 scale) { textures_[name].scale = scale; }

Vec2 Material::GetTextureScale(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2::one() : it->second.scale;
}

void Material::SetTextureOffset(const std::string& name, Vec2 offset) { textures_[name].offset = offset; }

Vec2 Material::GetTextureOffset(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vec2{} : it->second.offset;
}

bool Material::HasProperty(const std::string& name) const {
    return floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

}  // namespace engine
