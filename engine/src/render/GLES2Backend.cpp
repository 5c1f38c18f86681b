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
// Runs shorter than this are drawn whole whatever reaches past the viewport: below it an
// extra draw call costs more than the clipper's detour.
constexpr uint32_t kMinQuadsToSplit = 32;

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

constexpr const char* kTexturedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Texels as they are, for quads drawn in opaque white: a software rasterizer saves the
// multiply on every pixel.
constexpr const char* kUntintedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Colour layers and other untextured quads: no texel fetch at all, which in a software
// rasterizer is most of a fragment's cost.
constexpr const char* kColourFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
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

GLuint link(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kColor, "a_color");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            log("shader program does not link: %s", info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) {
        glDeleteShader(vs);
    }
    if (fs) {
        glDeleteShader(fs);
    }
    return program;
}

} // namespace

GLES2Backend::GLES2Backend(GLContext& context) : m_context(context) {
    m_textured.name = link(kVertexShader, kTexturedFragmentShader);
    m_untinted.name = link(kVertexShader, kUntintedFragmentShader);
    m_colourOnly.name = link(kVertexShader, kColourFragmentShader);
    for (Program* p : {&m_textured, &m_untinted, &m_colourOnly}) {
        if (p->name) {
            p->projection = glGetUniformLocation(p->name, "u_projection");
        }
    }
    for (Program* p : {&m_textured, &m_untinted}) {
        if (p->name) {
            glUseProgram(p->name);
            glUniform1i(glGetUniformLocation(p->name, "u_texture"), 0);
        }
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
        for (const Program* p : {&m_textured, &m_untinted, &m_colourOnly}) {
            if (p->name) {
                glDeleteProgram(p->name);
            }
        }
    }
}

void GLES2Backend::bindTarget(RenderTarget* target) {
    flushClear();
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
    // A later clear wipes an earlier one whole, so only the last one waits.
    m_clearPending = true;
    m_pendingClear = color;
}

void GLES2Backend::flushClear() {
    if (m_clearPending) {
        m_clearPending = false;
        // Onto the target it was asked for, whatever was bound since (making a render
        // target binds its framebuffer).
        glBindFramebuffer(GL_FRAMEBUFFER, m_target ? m_target->framebuffer() : m_context.frameFramebuffer());
        clearNow(m_pendingClear);
    }
}

void GLES2Backend::clearNow(const Color4F& color) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

void GLES2Backend::applyScissor() {
    if (!m_clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_scissor.x, m_scissor.y, m_scissor.w, m_scissor.h);
}

void GLES2Backend::applyBlend(bool blended, BlendFunc blend) {
    if (!m_blendOnKnown || blended != m_blendOn) {
        if (blended) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        m_blendOn = blended;
        m_blendOnKnown = true;
    }
    if (!blended || (m_blendKnown && blend == m_blend)) {
        return;
    }
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
    m_blend = blend;
    m_blendKnown = true;
}

void GLES2Backend::useProgram(const Program& program) {
    if (m_program != program.name) {
        glUseProgram(program.name);
        m_program = program.name;
    }
}

void GLES2Backend::drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) {
    if (!isValid() || worldRect.size.width <= 0 || worldRect.size.height <= 0) {
        return;
    }
    // The clear held back goes into the plan, which leaves it out where the queue covers it.
    const bool clearFirst = m_clearPending;
    m_clearPending = false;
    m_plan.build(queue, worldRect, viewportPixels, targetPixels(), clearFirst ? &m_pendingClear : nullptr);
    execute(worldRect, viewportPixels);
}

void GLES2Backend::execute(const Rect& worldRect, const Rect& viewportPixels) {
    glViewport(int(std::lround(viewportPixels.origin.x)), int(std::lround(viewportPixels.origin.y)),
               int(std::lround(viewportPixels.size.width)), int(std::lround(viewportPixels.size.height)));
    const float sx = 2.0f / worldRect.size.width;
    const float sy = 2.0f / worldRect.size.height;
    // Whoever drew since our last queue may have changed any of this.
    for (const Program* p : {&m_textured, &m_untinted, &m_colourOnly}) {
        glUseProgram(p->name);
        glUniform4f(p->projection, sx, sy, -1.0f - worldRect.origin.x * sx, -1.0f - worldRect.origin.y * sy);
    }
    m_program = m_colourOnly.name;
    glActiveTexture(GL_TEXTURE0);
    m_blendKnown = false;
    m_blendOnKnown = false;

    const std::vector<Quad>& quads = m_plan.quads();
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    size_t bytes = quads.size() * sizeof(Quad);
    if (bytes > 0) {
        // A fresh store every queue lets the driver hand us new memory instead of waiting
        // for the previous frame's draws to finish reading the old one; given the data in
        // the same call, a store of the size it had is refilled without being made anew.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), quads.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);

    m_clip = false;
    glDisable(GL_SCISSOR_TEST);
    const Texture* boundTexture = nullptr;
    bool boundTexelForPixel = false;
    for (const DrawPlan::Step& step : m_plan.steps()) {
        switch (step.kind) {
        case DrawPlan::Step::Kind::Draw: {
            if (step.texture) {
                useProgram(step.tinted ? m_textured : m_untinted);
                if (step.texture != boundTexture || step.texelForPixel != boundTexelForPixel) {
                    // Binds the texture (and uploads it the first time).
                    step.texture->bindForDrawing(step.texelForPixel);
                    boundTexture = step.texture;
                    boundTexelForPixel = step.texelForPixel;
                }
            } else {
                useProgram(m_colourOnly);
            }
            applyBlend(step.blended, step.blend);
            splitAtViewportEdge(worldRect, step.firstQuad, step.quadCount);
            for (const Piece& piece : m_pieces) {
                for (uint32_t done = 0; done < piece.count; done += kMaxQuadsPerDraw) {
                    uint32_t count = std::min(kMaxQuadsPerDraw, piece.count - done);
                    const char* base = reinterpret_cast<const char*>(size_t(piece.first + done) * sizeof(Quad));
                    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                          base + offsetof(Vertex, pos));
                    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                          base + offsetof(Vertex, color));
                    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
                    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
                    ++m_drawCalls;
                }
            }
            break;
        }
        case DrawPlan::Step::Kind::Scissor:
            m_clip = step.clip;
            m_scissor = step.scissor;
            applyScissor();
            break;
        case DrawPlan::Step::Kind::Clear: clearNow(step.clearColor); break;
        }
    }
    m_clip = false;
    glDisable(GL_SCISSOR_TEST);
}

void GLES2Backend::splitAtViewportEdge(const Rect& worldRect, uint32_t first, uint32_t count) {
    m_pieces.clear();
    if (count < kMinQuadsToSplit) {
        m_pieces.push_back({first, count});
        return;
    }
    // Corners on the edge (a background the size of the frame) are inside; one a rounding
    // step past it may be clipped or not, which only costs time.
    const float slackX = worldRect.size.width * 1e-5f;
    const float slackY = worldRect.size.height * 1e-5f;
    const float x0 = worldRect.minX() - slackX, x1 = worldRect.maxX() + slackX;
    const float y0 = worldRect.minY() - slackY, y1 = worldRect.maxY() + slackY;
    auto outside = [&](const Vertex& v) { return v.pos.x < x0 || v.pos.x > x1 || v.pos.y < y0 || v.pos.y > y1; };
    const std::vector<Quad>& quads = m_plan.quads();
    auto reaches = [&](uint32_t k) {
        const Quad& q = quads[k];
        return outside(q.bl) || outside(q.br) || outside(q.tl) || outside(q.tr);
    };
    // Stretches without such a quad long enough to be worth a draw of their own get one; the
    // rest (the quads that reach past and short stretches between them) are drawn as they come.
    const uint32_t end = first + count;
    uint32_t pieceStart = first;
    uint32_t k = first;
    while (k < end) {
        const bool reaching = reaches(k);
        uint32_t stretchEnd = k + 1;
        while (stretchEnd < end && reaches(stretchEnd) == reaching) {
            ++stretchEnd;
        }
        if (!reaching && stretchEnd - k >= kMinQuadsToSplit) {
            if (k > pieceStart) {
                m_pieces.push_back({pieceStart, k - pieceStart});
            }
            m_pieces.push_back({k, stretchEnd - k});
            pieceStart = stretchEnd;
        }
        k = stretchEnd;
    }
    if (pieceStart < end) {
        m_pieces.push_back({pieceStart, end - pieceStart});
    }
}

void GLES2Backend::present() { endFrame(true); }

void GLES2Backend::endFrame(bool show) {
    flushClear();
    if (show) {
        m_context.swapBuffers();
    }
    m_lastFrameDrawCalls = m_drawCalls;
    m_drawCalls = 0;
}

bool GLES2Backend::readPixels(Image& out) {
    flushClear();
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
