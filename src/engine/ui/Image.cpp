/*
 * Works out which part of its element an image covers, in the element's own space with the pivot
 * at the origin. DrawRect fits the sprite into the rectangle and FilledRect cuts that result down,
 * so a bar fill is a share of the fitted sprite, not of the whole element. Content writes the fill
 * fields directly, past SetFillAmount, so Awake brings them into range.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/ContentCheck.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <algorithm>
#include <utility>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::DrawRect() const
{
    const RectTransform* rect = rectTransform();
    if (!rect) return {};
    const Rect area = rect->rect();
    // Past this test both aspect divisions have positive divisors.
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || area.width <= 0.0f ||
        area.height <= 0.0f)
        return area;
    const float spriteAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    // The area is wider than the sprite, so height limits it: a square sprite in 300 by 100 gets
    // width 100, inset by 100.
    if (area.width / area.height > spriteAspect) {
        const float width = area.height * spriteAspect;
        return {area.x + (area.width - width) * 0.5f, area.y, width, area.height};
    }
    const float height = area.width / spriteAspect;
    return {area.x, area.y + (area.height - height) * 0.5f, area.width, height};
}

Rect Image::FilledRect() const
{
    const Rect area = DrawRect();
    // A clock sweep is no rectangle, so the whole area is returned.
    if (type != Type::Filled || fillMethod == FillMethod::Radial360) return area;
    if (fillMethod == FillMethod::Horizontal) {
        const float width = area.width * fillAmount_;
        // Origin 1 holds the far edge still: 200 wide at 0.25 gives 50, starting at x + 150.
        return {fillOrigin == 1 ? area.xMax() - width : area.x, area.y, width, area.height};
    }
    const float height = area.height * fillAmount_;
    return {area.x, fillOrigin == 1 ? area.yMax() - height : area.y, area.width, height};
}

void Image::SetNativeSize()
{
    RectTransform* rect = rectTransform();
    if (!rect || !sprite) return;
    rect->sizeDelta = Vector2(static_cast<float>(sprite->width()), static_cast<float>(sprite->height()));
}

void Image::ShowPicture(SpriteHandle picture)
{
    sprite = std::move(picture);
    SetEnabled(static_cast<bool>(sprite));
}

void Image::Awake()
{
    ContentCheck::Clamp("Image", *this, "fillAmount", fillAmount_, 0.0f, 1.0f);
    // A sweep can start from four sides, a bar from two.
    ContentCheck::Clamp("Image", *this, "fillOrigin", fillOrigin, 0, fillMethod == FillMethod::Radial360 ? 3 : 1);
}

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array names{"Simple", "Sliced", "Filled"};
};

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

void Image::Describe(FieldList<Image> fields)
{
    Graphic::Describe(fields.Base<Graphic>());
    fields.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("preserveAspect", &Image::preserveAspect);
}

} // namespace engine
