/*
 * Draws frames of textured quads through an SDL renderer. BeginFrame advances the frame counter
 * and clears; Draw gathers quads into a batch per texture page and sends it with Flush; EndFrame
 * presents if asked and evicts textures unused for too long. Upload keeps the cache of SDL
 * textures, keyed by texture id and stamped with the frame counter, which Evict later compares.
 * Quads are drawn in the order given, so whatever changes the page must flush first.
 */
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Atlas pages not drawn for this many frames are dropped from the GPU (they upload again if they
// come back); masked layers go as soon as they stop being drawn.
constexpr std::uint64_t kKeepPagesFrames = 600;
constexpr std::uint64_t kKeepTransientFrames = 2;

// Corners run around the quad, so edge 0-1 is horizontal in the first case and vertical in the
// second, a quarter turn. The comparison is exact: a slightly turned quad does not count.
bool AxisAligned(const ScreenQuad& q) {
  const bool sidesOnX =
      q.pos[0].x == q.pos[3].x && q.pos[1].x == q.pos[2].x && q.pos[0].y == q.pos[1].y && q.pos[2].y == q.pos[3].y;
  const bool sidesOnY =
      q.pos[0].y == q.pos[3].y && q.pos[1].y == q.pos[2].y && q.pos[0].x == q.pos[1].x && q.pos[2].x == q.pos[3].x;
  return sidesOnX || sidesOnY;
}

}  // namespace

// Defined here because SDL_Vertex needs the SDL headers. texture identifies the page of the run
// and sdlTexture is its uploaded copy; both are null for plain coloured quads.
struct SdlRenderer::Batch {
  const Texture* texture = nullptr;
  SDL_Texture* sdlTexture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present), batch_(std::make_unique<Batch>()) {
  SDL_RendererInfo info;
  snapToPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0)
    return Error{Concat("RENDER: offscreen size ", width, "x", height, " is not positive")};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return Error{Concat("RENDER: cannot make an offscreen surface: ", SDL_GetError())};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    // Copied before the surface is freed, as SDL's error text lives in a buffer that later calls
    // may overwrite.
    const std::string why = SDL_GetError();
    SDL_FreeSurface(surface);
    return Error{Concat("RENDER: cannot make a software renderer: ", why)};
  }
  auto out = std::make_unique<SdlRenderer>(renderer, /*present=*/false);
  // From here the destructor frees both the surface and the renderer.
  out->surface_ = surface;
  out->ownsRenderer_ = true;
  return out;
}

// Textures go before their renderer, and the renderer before the surface it draws into. A renderer
// passed in by the caller is left alone, but must still exist at this point.
SdlRenderer::~SdlRenderer() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
  textures_.clear();
  if (ownsRenderer_) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
}

glm::ivec2 SdlRenderer::OutputSize() const {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {1, 1};
  return {w, h};
}

void SdlRenderer::BeginFrame(const Color& clear) {
  ++frame_;
  drawCalls_ = 0;
  const Rgba8 c = Rgba8::From(clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Returns the SDL copy of a page, uploading only when it is new or its version or size changed. A
// changed size needs a new SDL texture, since an existing one cannot be resized. On nullptr, Draw
// skips the quad.
SDL_Texture* SdlRenderer::Upload(const Texture& texture) {
  Cached& cached = textures_[texture.Id()];
  cached.lastUsed = frame_;
  cached.transient = texture.IsTransient();
  const bool sizeChanged = cached.width != texture.Width() || cached.height != texture.Height();
  if (cached.texture != nullptr && cached.version == texture.Version() && !sizeChanged) return cached.texture;
  if (cached.texture != nullptr && sizeChanged) {
    SDL_DestroyTexture(cached.texture);
    cached.texture = nullptr;
  }
  if (cached.texture == nullptr) {
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                       texture.Height());
    if (cached.texture == nullptr) {
      LogLine() << "RENDER: SDL cannot make a " << texture.Width() << "x" << texture.Height()
                << " texture: " << SDL_GetError();
      // This ends the life of the entry that cached refers to, so nothing may use it afterwards.
      textures_.erase(texture.Id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    cached.width = texture.Width();
    cached.height = texture.Height();
  }
  SDL_SetTextureScaleMode(cached.texture,
                          linear_ && !texture.IsTransient() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const Image& pixels = texture.Pixels();
  if (pixels.Empty()) return nullptr;
  // The last argument is the bytes per row: four per pixel with no padding, so 1024 for a page 256
  // wide.
  SDL_UpdateTexture(cached.texture, nullptr, pixels.rgba.data(), texture.Width() * 4);
  cached.version = texture.Version();
  // The window holds the page now; an atlas page decodes again if anything else wants it.
  texture.ReleasePixels();
  return cached.texture;
}

// Sends the batch as one draw call. Only the vertices and indices are cleared; the page stays set,
// so more quads of the same page can follow.
void SdlRenderer::Flush() {
  Batch& b = *batch_;
  if (b.indices.empty()) return;
  SDL_RenderGeometry(renderer_, b.sdlTexture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                     static_cast<int>(b.indices.size()));
  ++drawCalls_;
  b.vertices.clear();
  b.indices.clear();
}

void SdlRenderer::Draw(std::span<const ScreenQuad> quads) {
  Batch& b = *batch_;
  for (const ScreenQuad& q : quads) {
    SDL_Texture* texture = nullptr;
    if (q.texture != nullptr && q.texture == b.texture && b.sdlTexture != nullptr) {
      texture = b.sdlTexture;  // the page of the batch, already up to date
    } else if (q.texture != nullptr) {
      if (q.texture->Width() <= 0 || q.texture->Height() <= 0) continue;
      texture = Upload(*q.texture);
      if (texture == nullptr) continue;
    }
    if (q.pixelAligned && texture != nullptr) {
      // Quads batched earlier must land beneath this copy.
      Flush();
      // Only corner 0 and the texture's own size are used, so the copy is never scaled.
      SDL_Rect dst{static_cast<int>(q.pos[0].x), static_cast<int>(q.pos[0].y), q.texture->Width(), q.texture->Height()};
      // SDL_RenderCopy takes no vertex colours, so the tint is set on the texture, anew for each
      // copy.
      SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b);
      SDL_SetTextureAlphaMod(texture, q.color.a);
      SDL_RenderCopy(renderer_, texture, nullptr, &dst);
      ++drawCalls_;
      continue;
    }
    if (q.texture != b.texture || texture != b.sdlTexture) {
      Flush();
      b.texture = q.texture;
      b.sdlTexture = texture;
    }
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
    // SDL's software renderer draws an axis-aligned quad as a copy to whole pixels, truncating
    // its corners; moving them to the edges of the pixels whose centres are inside first covers the
    // pixels the software backend and GPUs do.
    const bool snap = snapToPixels_ && AxisAligned(q);
    for (int i = 0; i < 4; ++i) {
      SDL_FPoint p{q.pos[i].x, q.pos[i].y};
      // An edge moves to the first pixel centre at or after it: 10.4 becomes 10 and 20.6 becomes
      // 21, covering pixels 10 to 20.
      if (snap) p = SDL_FPoint{std::ceil(p.x - 0.5f), std::ceil(p.y - 0.5f)};
      b.vertices.push_back(SDL_Vertex{p, color, SDL_FPoint{q.uv[i].x, q.uv[i].y}});
    }
    // Split along the diagonal from the corner nearest the screen's top-left: SDL's software
    // renderer then recognises an axis-aligned quad as a plain copy, which samples exactly (its
    // triangles map textures a texel short) and is faster.
    int k = 0;
    for (int i = 1; i < 4; ++i) {
      if (q.pos[i].x + q.pos[i].y < q.pos[k].x + q.pos[k].y) k = i;
    }
    // Two triangles sharing the diagonal from corner k. With base 8 and k = 1 the indices are 9,
    // 10, 11 and 9, 11, 8.
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + (k + i) % 4);
  }
  Flush();
  // Forgetting the page sends the next Draw through Upload again, which notices new pixels and
  // renews lastUsed.
  batch_->texture = nullptr;
  batch_->sdlTexture = nullptr;
}

void SdlRenderer::EndFrame() {
  Flush();
  lastDrawCalls_ = drawCalls_;
  if (present_) {
    // Must come before presenting, after which the back buffer's contents are undefined.
    if (captureOnPresent_) captured_ = ReadBack();
    SDL_RenderPresent(renderer_);
  }
  Evict();
}

void SdlRenderer::Evict() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const std::uint64_t keep = it->second.transient ? kKeepTransientFrames : kKeepPagesFrames;
    // A page last drawn in frame 10 survives frame 610 and goes at the end of frame 611; a
    // transient one goes at the end of frame 13.
    if (it->second.lastUsed + keep < frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// With capture on, this is the last presented frame, even if a new one has been started.
Image SdlRenderer::ReadPixels() {
  if (present_ && captureOnPresent_ && !captured_.Empty()) return captured_;
  return ReadBack();
}

Image SdlRenderer::ReadBack() {
  const glm::ivec2 size = OutputSize();
  Image image(size.x, size.y);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), size.x * 4) != 0) {
    LogLine() << "RENDER: SDL cannot read the frame back: " << SDL_GetError();
  }
  return image;
}

// The engine:: is needed because this member hides the free function of the same name.
Status SdlRenderer::WritePng(const std::filesystem::path& path) { return engine::WritePng(ReadPixels(), path); }

}  // namespace engine
