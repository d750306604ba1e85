/*
 * Uploads sprites to OpenGL on demand and keeps the texture names by sprite address. Entries hold
 * weak references, so the cache does not keep a sprite alive; Collect deletes the textures of
 * those that are gone. Texture, Collect and the destructor all call GL, so the context that owns
 * the textures must be current for each.
 */
#include "device/TextureCache.h"

namespace device {

TextureCache::~TextureCache()
{
    for (auto& [sprite, entry] : textures_) glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::Texture(const engine::SpriteHandle& sprite)
{
    // No sprite gives 0, the name GL reserves for no texture.
    if (!sprite) return 0;
    auto found = textures_.find(sprite.get());
    // A sprite freed and another made at the same address must not inherit its texture.
    if (found != textures_.end() && found->second.sprite.lock() == sprite) return found->second.texture;
    if (found != textures_.end()) {
        glDeleteTextures(1, &found->second.texture);
        textures_.erase(found);
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; only level 0 is uploaded, so the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width(), sprite->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels().data());
    textures_.emplace(sprite.get(), Entry{sprite, texture});
    return texture;
}

void TextureCache::Collect()
{
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        if (entry->second.sprite.expired()) {
            glDeleteTextures(1, &entry->second.texture);
            // Erasing invalidates this iterator, so the loop goes on from the one erase returns.
            entry = textures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace device
