#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

/// A texture parameter: the image with its tiling scale and offset.
struct MaterialTexture {
    std::shared_ptr<Texture> texture;
    Vec2 scale = Vec2::one();
    Vec2 offset;
};

/// Shader parameters of a renderer by name ("_ShinePos", "_OutlineColor", "_ColorTex"...). Held by
/// std::shared_ptr: renderers that share one see each other's changes; Renderer::material() gives a
/// renderer its own copy. Copying a material copies every parameter (textures stay shared images).
/// Ints are stored as floats, colours and vectors alike, as shaders see them. Reading a parameter
/// that was never set gives 0 (white for the main colour, none for a texture).
class Material {
public:
    /// Name of the main colour and main texture parameters.
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    /// An empty material; copies come from the copy constructor.
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    /// The main colour ("_Color"), white until set.
    Color color() const;
    void SetColor(Color color) { SetColor(kColor, color); }
    /// The main texture ("_MainTex").
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }

    /// Float parameters ("_ShinePos", "_OutlineSize", "_Scale").
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    /// Colour parameters ("_OutlineColor", "_BottomColor", "_TopColor").
    void SetColor(const std::string& name, Color color);
    Color GetColor(const std::string& name) const;
    /// Vector parameters ("_PositionScale"); a colour reads as (r, g, b, a).
    void SetVector(const std::string& name, Vec4 value);
    Vec4 GetVector(const std::string& name) const;
    /// Texture parameters ("_ColorTex", "_MaskTex", "_Mask2Tex").
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    /// Tiling of a texture parameter ("_TiledTex"); (1, 1) until set.
    void SetTextureScale(const std::string& name, Vec2 scale);
    Vec2 GetTextureScale(const std::string& name) const;
    /// Offset of a texture parameter; (0, 0) until set.
    void SetTextureOffset(const std::string& name, Vec2 offset);
    Vec2 GetTextureOffset(const std::string& name) const;
    /// Whether a parameter of any kind has been set under `name`.
    bool HasProperty(const std::string& name) const;

private:
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;  // colours too
    std::map<std::string, MaterialTexture> textures_;
};

}  // namespace engine
