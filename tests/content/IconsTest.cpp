#include <gtest/gtest.h>

#include "content/Icons.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteRegistry.h"

using namespace bf;

TEST(Icons, EveryIconOfTheGameIsPaintedOnOneTexture) {
    SpriteRegistry::Clear();
    content::RegisterIcons();
    const Texture* texture = nullptr;
    for (const std::string& name : content::IconNames()) {
        SpriteRef s = SpriteRegistry::Find(name);
        ASSERT_NE(s, nullptr) << name;
        if (!texture) texture = s->texture.get();
        EXPECT_EQ(s->texture.get(), texture) << name;
        // Something is drawn, and the cell's border is clear so icons never touch.
        int x0 = static_cast<int>(s->uvMin.x * static_cast<float>(texture->width()));
        int y0 = static_cast<int>(s->uvMin.y * static_cast<float>(texture->height()));
        int x1 = static_cast<int>(s->uvMax.x * static_cast<float>(texture->width()));
        int y1 = static_cast<int>(s->uvMax.y * static_cast<float>(texture->height()));
        int covered = 0, border = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                bool opaque = texture->GetPixel(x, y).a > 0.1f;
                covered += opaque;
                border += opaque && (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1);
            }
        EXPECT_GT(covered, (x1 - x0) * (y1 - y0) / 8) << name;
        EXPECT_EQ(border, 0) << name;
    }
    // The names the game's texts use inline.
    for (const char* inText : {"ui_goldicon", "ui_arrow"}) {
        auto items =
            RichText::Parse(std::string("5<sprite name=") + inText + ">", 10.0f, SpriteRegistry::Contains);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].kind, RichTextItem::Kind::Sprite);
    }
    // Registering again (after the registry was emptied, too) brings back the same pictures.
    SpriteRef gold = SpriteRegistry::Find(content::ICON_GOLD);
    SpriteRegistry::Clear();
    content::RegisterIcons();
    EXPECT_EQ(SpriteRegistry::Find(content::ICON_GOLD), gold);
}
