#pragma once

#include "engine/pictures/Picture.hpp"
#include "engine/scene/Component.hpp"

#include <string>

namespace vorlix {

/// Something drawn in a UI rectangle with a colour (tint) that includes alpha.
class Graphic : public Component {
public:
    /// What a graphic is, for the walks that draw it.
    enum class Shape : unsigned char { Image, Text };
    Shape GetShape() const { return shape; }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    /// Taps on this graphic reach the buttons under it (false: it is only decoration).
    bool RaycastTarget = true;

protected:
    explicit Graphic(Shape kind) : Component(EngineKind::Graphic), shape(kind) {}
    Color color = Color::White();

private:
    Shape shape;
};

/// A picture (or a plain, optionally rounded, rectangle when there is none) tinted by its colour.
class Image : public Graphic {
public:
    Image() : Graphic(Shape::Image) {}
    const PicturePtr& GetSprite() const { return sprite; }
    void SetSprite(PicturePtr picture) { sprite = std::move(picture); }
    /// Corner radius in reference units for plain rectangles (buttons' faces).
    float CornerRadius = 0;
    /// Keep the picture's proportions inside the rectangle (centred).
    bool PreserveAspect = false;
    /// Keep the picture's proportions and cover the whole rectangle, cropping what overflows
    /// (centred): backdrops on screens of any shape.
    bool CoverRect = false;
    /// What a covering picture does on a rectangle wider than the picture's proportions (a
    /// portrait backdrop on a landscape screen).
    enum class Wider : unsigned char {
        Crop,   ///< grows to the rectangle's width, its top and bottom cropped
        Mirror, ///< keeps the rectangle's height; mirrored copies continue it left and right
        Centre, ///< keeps the rectangle's height, in the middle; nothing beside it
    };
    Wider WhenWider = Wider::Crop;

private:
    PicturePtr sprite;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label in League Spartan (Bold: the display weight), drawn inside its rectangle: wrapped to its width (when
/// Wrap), and set in a smaller size when it does not fit, so that it never spills out.
class Text : public Graphic {
public:
    Text() : Graphic(Shape::Text) {}
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize = 48; ///< reference units
    bool Bold = false;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool Wrap = true;

private:
    std::string text;
};

} // namespace vorlix
