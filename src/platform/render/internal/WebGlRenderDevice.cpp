#include "platform/render/internal/WebGlRenderDevice.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/internal/PolylineStrip.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

// Attribute slots, bound before the link.
constexpr GLuint POSITION = 0;
constexpr GLuint UV = 1;
constexpr GLuint COLOR = 2;
constexpr GLuint UNIT = 3;

// Pixels (y up, as the device's draws) to clip space; no projection matrix needed.
constexpr const char* VERTEX_SHADER = R"(
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
attribute float unit;
uniform vec2 scale;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_unit;
void main() {
    gl_Position = vec4(position * scale - 1.0, 0.0, 1.0);
    v_uv = uv;
    v_color = color;
    v_unit = unit;
}
)";

// Textures hold Image's bytes as they lie in memory (B, G, R, A: its pixels are 0xAARRGGBB
// words), uploaded as RGBA without a conversion and swizzled back here. High precision where
// the GPU has it: a large atlas needs more than half floats to address its texels. Each
// vertex names the texture unit its texture is bound to, so sprites, glyphs and plain fills
// interleaved draw as one run.
constexpr const char* FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D image0;
uniform sampler2D image1;
uniform sampler2D image2;
uniform sampler2D image3;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_unit;
void main() {
    vec4 texel;
    if (v_unit < 1.5) {
        texel = v_unit < 0.5 ? texture2D(image0, v_uv) : texture2D(image1, v_uv);
    } else {
        texel = v_unit < 2.5 ? texture2D(image2, v_uv) : texture2D(image3, v_uv);
    }
    gl_FragColor = texel.bgra * v_color;
}
)";

// Indices are 16-bit (WebGL 1 without extensions): a run holds at most this many vertices.
constexpr std::size_t MAX_RUN_VERTICES = std::numeric_limits<std::uint16_t>::max();

float ByteChannel(float channel) {
    return static_cast<float>(Color::ToByte(channel)) / 255.0f;
}

GLuint StartCompiling(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        glGetShaderInfoLog(shader, length, nullptr, text.data());
    }
    return text.c_str();
}

}  // namespace

std::unique_ptr<WebGlRenderDevice> WebGlRenderDevice::Create(Window& window) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The game draws opaque 2D frames: anything more costs the context's creation time.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        LogWarning("WebGL is not available on this page (error " +
                   std::to_string(static_cast<long>(context)) + ")");
        if (context > 0) {
            emscripten_webgl_destroy_context(context);
        }
        return nullptr;
    }
    return std::unique_ptr<WebGlRenderDevice>(
        new WebGlRenderDevice(static_cast<int>(context), window));
}

WebGlRenderDevice::WebGlRenderDevice(int context, Window& window)
    : context_(context), window_(&window) {
    SetUpContext();
    Image white(1, 1);
    white.Set(0, 0, {255, 255, 255, 255});
    white_ = CreateTexture(std::move(white));
    textureChanges_ = 0;
    emscripten_set_webglcontextlost_callback("#canvas", this, EM_FALSE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", this, EM_FALSE, &OnContextRestored);
}

WebGlRenderDevice::~WebGlRenderDevice() {
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, nullptr);
    for (const Texture& texture : textures_) {
        if (!texture.pixels.empty()) {
            glDeleteTextures(1, &texture.name);
        }
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    emscripten_webgl_destroy_context(context_);
}

void WebGlRenderDevice::SetUpContext() {
    programState_ = ProgramState::Compiling;
    frameSize_ = {0, 0};
    UnitsChanged();
    StartProgram();
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The only user of this context: the buffers and the attribute layout stay bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(UNIT, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, unit)));
    for (GLuint attribute : {POSITION, UV, COLOR, UNIT}) {
        glEnableVertexAttribArray(attribute);
    }
    // Straight alpha, as SDL's blend mode: colour over, coverage added.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

EM_BOOL WebGlRenderDevice::OnContextLost(int, const void*, void* device) {
    LogWarning("The browser took the WebGL context away; drawing waits for it");
    static_cast<WebGlRenderDevice*>(device)->lost_ = true;
    // Handled: the browser may give the context back.
    return EM_TRUE;
}

EM_BOOL WebGlRenderDevice::OnContextRestored(int, const void*, void* device) {
    auto& self = *static_cast<WebGlRenderDevice*>(device);
    LogInfo("The WebGL context is back; its textures are made again");
    self.lost_ = false;
    self.vertices_.clear();
    self.indices_.clear();
    self.runTextureCount_ = 0;
    self.SetUpContext();
    for (Texture& texture : self.textures_) {
        if (!texture.pixels.empty()) {
            self.Upload(texture);
        }
    }
    // The picture is gone, as after an expose: the next frame is drawn whole.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(self.window_->sdl());
    SDL_PushEvent(&exposed);
    return EM_TRUE;
}

void WebGlRenderDevice::StartProgram() {
    // Asking for a compile's status waits for the GPU process; nothing asks until the first
    // draw, so the compiler runs while the start goes on.
    vertexShader_ = StartCompiling(GL_VERTEX_SHADER, VERTEX_SHADER);
    fragmentShader_ = StartCompiling(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    glBindAttribLocation(program_, POSITION, "position");
    glBindAttribLocation(program_, UV, "uv");
    glBindAttribLocation(program_, COLOR, "color");
    glBindAttribLocation(program_, UNIT, "unit");
    glLinkProgram(program_);
}

bool WebGlRenderDevice::ProgramReady() {
    if (programState_ != ProgramState::Compiling) {
        return programState_ == ProgramState::Ready;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        programState_ = ProgramState::Failed;
        LogError("WebGL shaders failed: " + ShaderLog(vertexShader_) + " " +
                 ShaderLog(fragmentShader_));
        return false;
    }
    programState_ = ProgramState::Ready;
    glUseProgram(program_);
    scaleUniform_ = glGetUniformLocation(program_, "scale");
    for (int unit = 0; unit < RUN_TEXTURES; ++unit) {
        const std::string name = "image" + std::to_string(unit);
        glUniform1i(glGetUniformLocation(program_, name.c_str()), unit);
    }
    // The frame's scale was set before the program could take it.
    frameSize_ = {0, 0};
    FitFrame();
    return true;
}

glm::ivec2 WebGlRenderDevice::PixelSize() const {
    // SDL sizes the canvas, and so the drawing buffer, to this (asking WebGL is a call into
    // the page each time).
    return window_->SizeInPixels();
}

float WebGlRenderDevice::PixelDensity() const {
    const glm::ivec2 points = window_->SizeInPoints();
    const glm::ivec2 pixels = PixelSize();
    return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

const WebGlRenderDevice::Texture* WebGlRenderDevice::Lookup(TextureId id) const {
    if (!id.valid() || id.index > textures_.size() || textures_[id.index - 1].pixels.empty()) {
        return nullptr;
    }
    return &textures_[id.index - 1];
}

TextureId WebGlRenderDevice::CreateTexture(const Image& image) {
    return CreateTexture(Image(image));
}

TextureId WebGlRenderDevice::CreateTexture(Image&& image) {
    ++textureChanges_;
    if (image.empty()) {
        LogError("Cannot create a texture from an empty image");
        return {};
    }
    auto free = std::find_if(textures_.begin(), textures_.end(),
                             [](const Texture& t) { return t.pixels.empty(); });
    if (free == textures_.end()) {
        free = textures_.insert(free, Texture{});
    }
    free->pixels = std::move(image);
    Upload(*free);
    return {static_cast<std::uint32_t>(free - textures_.begin() + 1)};
}

void WebGlRenderDevice::Upload(Texture& texture) {
    const Image& image = texture.pixels;
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    UnitsChanged();
    // Any size (WebGL 1 samples other than powers of two only clamped and without mipmaps).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A blank image (a glyph atlas before its glyphs) is not sent: WebGL zeroes a texture made
    // without pixels, and sending megabytes of zeros costs the page's thread a copy.
    const std::uint32_t* pixels = image.data();
    const std::uint32_t* end = pixels + static_cast<std::size_t>(image.width()) * image.height();
    const bool blank = std::all_of(pixels, end, [](std::uint32_t p) { return p == 0; });
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, blank ? nullptr : pixels);
}

Status WebGlRenderDevice::UpdateTexture(TextureId id, int x, int row, const Image& image) {
    ++textureChanges_;
    const Texture* texture = Lookup(id);
    if (texture == nullptr || image.empty() || x < 0 || row < 0 ||
        x + image.width() > texture->pixels.width() ||
        row + image.height() > texture->pixels.height()) {
        std::string message = "UpdateTexture: unknown texture, empty image or outside it";
        LogError(message);
        return Status::Error(message);
    }
    // Pending geometry must see the old pixels.
    Flush();
    Image& kept = textures_[id.index - 1].pixels;
    for (int r = 0; r < image.height(); ++r) {
        std::copy_n(image.data() + static_cast<std::size_t>(r) * image.width(), image.width(),
                    kept.data() + static_cast<std::size_t>(row + r) * kept.width() + x);
    }
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, row, image.width(), image.height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, image.data());
    UnitsChanged();
    return Status::Ok();
}

void WebGlRenderDevice::DestroyTexture(TextureId id) {
    ++textureChanges_;
    const Texture* texture = Lookup(id);
    if (texture == nullptr || id == white_) {
        return;
    }
    Flush();
    glDeleteTextures(1, &texture->name);
    textures_[id.index - 1] = {};
    UnitsChanged();
}

glm::ivec2 WebGlRenderDevice::TextureSize(TextureId id) const {
    const Texture* texture = Lookup(id);
    return texture != nullptr ? glm::ivec2{texture->pixels.width(), texture->pixels.height()}
                              : glm::ivec2{0, 0};
}

void WebGlRenderDevice::BeginFrame() {
    vertices_.clear();
    indices_.clear();
    runTextureCount_ = 0;
    stats_ = {};
    FitFrame();
}

void WebGlRenderDevice::FitFrame() {
    const glm::ivec2 size = PixelSize();
    if (size == frameSize_) {
        return;
    }
    frameSize_ = size;
    glViewport(0, 0, size.x, size.y);
    if (programState_ == ProgramState::Ready && size.x > 0 && size.y > 0) {
        glUniform2f(scaleUniform_, 2.0f / static_cast<float>(size.x),
                    2.0f / static_cast<float>(size.y));
    }
}

void WebGlRenderDevice::Clear(Color color) {
    BeginFrame();
    glClearColor(ByteChannel(color.r), ByteChannel(color.g), ByteChannel(color.b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderDevice::ClearGradient(Color top, Color bottom) {
    // No clear first: the quad covers every pixel, and WebGL hands each frame a cleared buffer.
    BeginFrame();
    // One quad over the frame, its colours interpolated from the top edge to the bottom one.
    const auto w = static_cast<float>(frameSize_.x);
    const auto h = static_cast<float>(frameSize_.y);
    const auto opaque = [](Color c) {
        return Pixel{Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255};
    };
    const Pixel low = opaque(bottom);
    const Pixel high = opaque(top);
    const std::uint8_t unit = Begin(WhiteName(), 4);
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.emplace_back(glm::vec2{0, 0}, glm::vec2{0, 0}, low, unit);
    vertices_.emplace_back(glm::vec2{w, 0}, glm::vec2{0, 0}, low, unit);
    vertices_.emplace_back(glm::vec2{w, h}, glm::vec2{0, 0}, high, unit);
    vertices_.emplace_back(glm::vec2{0, h}, glm::vec2{0, 0}, high, unit);
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(static_cast<std::uint16_t>(base + i));
    }
}

std::uint8_t WebGlRenderDevice::Begin(unsigned texture, std::size_t vertices) {
    const auto first = runTextures_.begin();
    const auto last = first + runTextureCount_;
    const auto unit = std::find(first, last, texture);
    const bool fits = vertices_.size() + vertices <= MAX_RUN_VERTICES;
    if (unit != last && fits) {
        return static_cast<std::uint8_t>(unit - first);
    }
    if (!fits || runTextureCount_ == RUN_TEXTURES) {
        Flush();
    }
    runTextures_[runTextureCount_] = texture;
    return static_cast<std::uint8_t>(runTextureCount_++);
}

void WebGlRenderDevice::DrawQuads(std::span<const QuadDraw> quads) {
    for (const QuadDraw& q : quads) {
        unsigned texture = WhiteName();
        if (q.texture.valid()) {
            const Texture* found = Lookup(q.texture);
            if (found == nullptr) {
                DrawError("DrawQuad: unknown texture " + std::to_string(q.texture.index));
                continue;
            }
            texture = found->name;
        }
        const std::uint8_t unit = Begin(texture, 4);
        ++stats_.quads;
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        const Pixel tint{Color::ToByte(q.tint.r), Color::ToByte(q.tint.g), Color::ToByte(q.tint.b),
                         Color::ToByte(q.tint.a)};
        for (int i = 0; i < 4; ++i) {
            vertices_.emplace_back(q.corners[i], q.uvs[i], tint, unit);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
}

void WebGlRenderDevice::DrawPolyline(std::span<const glm::vec2> points, float startWidth,
                                     float endWidth, Color startColor, Color endColor) {
    // The strip comes y down from a frame of height 0: its y is our y negated, exactly.
    std::vector<StripVertex> strip;
    BuildPolylineStrip(points, startWidth, endWidth, startColor, endColor, 0, strip);
    if (strip.empty() || strip.size() > MAX_RUN_VERTICES) {
        return;
    }
    const std::uint8_t unit = Begin(WhiteName(), strip.size());
    const auto base = static_cast<int>(vertices_.size());
    for (const StripVertex& v : strip) {
        vertices_.emplace_back(glm::vec2{v.position.x, -v.position.y}, glm::vec2{0, 0}, v.color,
                               unit);
    }
    for (int i = 0; i + 2 < static_cast<int>(strip.size()); i += 2) {
        for (int k : {i, i + 1, i + 2, i + 1, i + 3, i + 2}) {
            indices_.push_back(static_cast<std::uint16_t>(base + k));
        }
    }
    ++stats_.polylines;
}

void WebGlRenderDevice::Flush() {
    if (vertices_.empty()) {
        runTextureCount_ = 0;
        return;
    }
    if (lost_) {
        // Nothing to draw on until the context is back.
    } else if (ProgramReady()) {
        ++stats_.geometryCalls;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
        for (int unit = 0; unit < runTextureCount_; ++unit) {
            if (boundTextures_[unit] != runTextures_[unit]) {
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, runTextures_[unit]);
                boundTextures_[unit] = runTextures_[unit];
            }
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT,
                       nullptr);
    } else {
        DrawError("WebGL cannot draw: its shaders did not build");
    }
    vertices_.clear();
    indices_.clear();
    runTextureCount_ = 0;
}

Result<Image> WebGlRenderDevice::ReadPixels() {
    Flush();
    const glm::ivec2 size = PixelSize();
    if (size.x <= 0 || size.y <= 0) {
        return EmptyFrameError();
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto image = std::make_unique<Image>(size.x, size.y);
    // GL's rows go from the bottom up; Image's from the top down.
    for (int row = 0; row < size.y; ++row) {
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(size.y - 1 - row) *
                                                     static_cast<std::size_t>(size.x) * 4;
        for (int x = 0; x < size.x; ++x, from += 4) {
            image->Set(x, row, {from[0], from[1], from[2], from[3]});
        }
    }
    return Result<Image>(std::move(image));
}

void WebGlRenderDevice::Present() {
    // The browser shows the frame when the animation frame's callback returns.
    Flush();
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
