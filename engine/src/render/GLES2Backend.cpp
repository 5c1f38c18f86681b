#include "engine/GLES2Backend.h"

#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// 16-bit indices reach 65536 vertices; longer runs are split into several draws.
constexpr uint32_t kMaxQuadsPerDraw = 16384;

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum glFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

} // namespace

GLES2Backend::GLES2Backend(GLContext& context) : m_context(context) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kColor, "a_color");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            m_program = program;
            m_projLocation = glGetUniformLocation(program, "u_projection");
            glUseProgram(program);
            glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        } else {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            log("shader program does not link: %s", info);
            glDeleteProgram(program);
        }
    }
    if (vs) {
        glDeleteShader(vs);
    }
    if (fs) {
        glDeleteShader(fs);
    }

    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (uint32_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Corners are bl, br, tl, tr: two triangles bl-br-tl and tl-br-tr.
        uint16_t base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = base;
        i[1] = base + 1;
        i[2] = base + 2;
        i[3] = base + 2;
        i[4] = base + 1;
        i[5] = base + 3;
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m_vertexBuffer);

    Image white;
    const uint8_t texel[4] = {255, 255, 255, 255};
    white.initWithRawData(texel, 1, 1, true);
    m_white = Texture::createWithImage(white);
    m_white->getName();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    bindTarget(nullptr);
}

GLES2Backend::~GLES2Backend() {
    if (RenderBackend::current() == this) {
        RenderBackend::s_current = nullptr;
    }
    if (GLContext::current() == &m_context) {
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
        if (m_program) {
            glDeleteProgram(m_program);
        }
    }
}

void GLES2Backend::bindTarget(RenderTarget* target) {
    m_target = RefPtr<RenderTarget>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : m_context.frameFramebuffer());
}

Size GLES2Backend::targetPixels() const {
    if (m_target) {
        return {float(m_target->getPixelsWide()), float(m_target->getPixelsHigh())};
    }
    return m_context.framePixels();
}

void GLES2Backend::clearTarget(const Color4F& color) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

void GLES2Backend::applyScissor() {
    if (m_scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& r = m_scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
}

void GLES2Backend::applyBlend(BlendFunc blend) {
    if (m_blendKnown && blend == m_blend) {
        return;
    }
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
    m_blend = blend;
    m_blendKnown = true;
}

void GLES2Backend::drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) {
    if (!m_program || worldRect.size.width <= 0 || worldRect.size.height <= 0) {
        return;
    }
    glViewport(int(std::lround(viewportPixels.origin.x)), int(std::lround(viewportPixels.origin.y)),
               int(std::lround(viewportPixels.size.width)), int(std::lround(viewportPixels.size.height)));
    glUseProgram(m_program);
    float sx = 2.0f / worldRect.size.width;
    float sy = 2.0f / worldRect.size.height;
    glUniform4f(m_projLocation, sx, sy, -1.0f - worldRect.origin.x * sx, -1.0f - worldRect.origin.y * sy);
    glActiveTexture(GL_TEXTURE0);
    m_blendKnown = false;
    glEnable(GL_BLEND);

    const std::vector<Quad>& quads = queue.quads();
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    size_t bytes = quads.size() * sizeof(Quad);
    if (bytes > 0) {
        // A fresh store every queue lets the driver hand us new memory instead of waiting
        // for the previous frame's draws to finish reading the old one.
        if (bytes > m_vertexBufferBytes || bytes < m_vertexBufferBytes / 4) {
            m_vertexBufferBytes = bytes;
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertexBufferBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads.data());
    }
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);

    auto mapX = [&](float x) {
        return viewportPixels.origin.x + (x - worldRect.origin.x) * viewportPixels.size.width / worldRect.size.width;
    };
    auto mapY = [&](float y) {
        return viewportPixels.origin.y + (y - worldRect.origin.y) * viewportPixels.size.height / worldRect.size.height;
    };

    m_scissors.clear();
    const Texture* boundTexture = nullptr;
    bool textureKnown = false;
    for (const RenderCommand& cmd : queue.commands()) {
        switch (cmd.type) {
        case CommandType::Quads: {
            const Texture* texture = cmd.texture ? cmd.texture : m_white.get();
            if (!textureKnown || texture != boundTexture) {
                // getName binds the texture (and uploads it the first time).
                texture->getName();
                boundTexture = texture;
                textureKnown = true;
            }
            applyBlend(cmd.blend);
            for (uint32_t done = 0; done < cmd.quadCount; done += kMaxQuadsPerDraw) {
                uint32_t count = std::min(kMaxQuadsPerDraw, cmd.quadCount - done);
                const char* base = reinterpret_cast<const char*>(size_t(cmd.firstQuad + done) * sizeof(Quad));
                glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, pos));
                glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                      base + offsetof(Vertex, color));
                glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
                glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++m_drawCalls;
            }
            break;
        }
        case CommandType::PushScissor: {
            // Outward rounding: a clip rectangle never hides a pixel its edge touches.
            int x0 = int(std::floor(mapX(cmd.rect.minX()) + 0.001f));
            int y0 = int(std::floor(mapY(cmd.rect.minY()) + 0.001f));
            int x1 = int(std::ceil(mapX(cmd.rect.maxX()) - 0.001f));
            int y1 = int(std::ceil(mapY(cmd.rect.maxY()) - 0.001f));
            if (!m_scissors.empty()) {
                const PixelRect& outer = m_scissors.back();
                x0 = std::max(x0, outer.x);
                y0 = std::max(y0, outer.y);
                x1 = std::min(x1, outer.x + outer.w);
                y1 = std::min(y1, outer.y + outer.h);
            }
            m_scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
            applyScissor();
            break;
        }
        case CommandType::PopScissor:
            if (!m_scissors.empty()) {
                m_scissors.pop_back();
            }
            applyScissor();
            break;
        case CommandType::Clear: clearTarget(cmd.clearColor); break;
        }
    }
    m_scissors.clear();
    glDisable(GL_SCISSOR_TEST);
}

void GLES2Backend::present() {
    m_context.swapBuffers();
    m_lastFrameDrawCalls = m_drawCalls;
    m_drawCalls = 0;
}

bool GLES2Backend::readPixels(Image& out) {
    Size size = targetPixels();
    int w = int(size.width);
    int h = int(size.height);
    if (w <= 0 || h <= 0) {
        return false;
    }
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; images are upright.
    size_t row = size_t(w) * 4;
    std::vector<uint8_t> line(row);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(h - 1 - y) * row];
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    return out.initWithPixels(std::move(pixels), w, h, true);
}

} // namespace engine
