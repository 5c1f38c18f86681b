#pragma once

// The floor under a frame: the quads it queued, written as bare fill (one flat colour, no
// texture, no blending, the axis-aligned rectangles in one draw call and the rest in another)
// into the same viewport. Each quad covers its pixels once, overdraw included, so a frame's
// time over this one says what texturing, blending and the engine's own work add to merely
// touching the pixels the scene covers.
#include "engine/Geometry.h"
#include "engine/RenderQueue.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

class FillOnly {
public:
    FillOnly() {
        static const char* vs = "attribute vec2 a_position;\n"
                                "uniform vec4 u_projection;\n"
                                "void main() { gl_Position = vec4(a_position * u_projection.xy + "
                                "u_projection.zw, 0.0, 1.0); }\n";
        static const char* fs = "precision mediump float;\n"
                                "void main() { gl_FragColor = vec4(0.5, 0.25, 0.75, 1.0); }\n";
        GLuint v = compile(GL_VERTEX_SHADER, vs);
        GLuint f = compile(GL_FRAGMENT_SHADER, fs);
        m_program = glCreateProgram();
        glAttachShader(m_program, v);
        glAttachShader(m_program, f);
        glBindAttribLocation(m_program, 0, "a_position");
        glLinkProgram(m_program);
        glDeleteShader(v);
        glDeleteShader(f);
        m_projection = glGetUniformLocation(m_program, "u_projection");
        glGenBuffers(1, &m_buffer);
    }
    ~FillOnly() {
        glDeleteBuffers(1, &m_buffer);
        glDeleteProgram(m_program);
    }
    FillOnly(const FillOnly&) = delete;
    FillOnly& operator=(const FillOnly&) = delete;

    // Takes the corners of every quad in `queue` (two triangles each), as it would be drawn
    // with the world rectangle `world` on the viewport `viewport`. Axis-aligned rectangles
    // go first, in a draw of their own: llvmpipe fills a draw of nothing but such rectangles
    // a good deal faster, and one turned quad among them would cost the whole draw that.
    void capture(const engine::RenderQueue& queue, const engine::Rect& world, const engine::Rect& viewport) {
        m_world = world;
        m_viewport = viewport;
        m_corners.clear();
        m_turned.clear();
        m_pixels = 0;
        const float sx = viewport.size.width / world.size.width;
        const float sy = viewport.size.height / world.size.height;
        for (const engine::Quad& q : queue.quads()) {
            std::vector<float>& into = isRectangle(q) ? m_corners : m_turned;
            for (const engine::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tl, &q.br, &q.tr}) {
                into.push_back(v->pos.x);
                into.push_back(v->pos.y);
            }
            m_pixels +=
                (visibleArea(q.bl.pos, q.br.pos, q.tl.pos, world) + visibleArea(q.tl.pos, q.br.pos, q.tr.pos, world)) *
                sx * sy;
        }
        m_rectangleCorners = m_corners.size() / 2;
        m_corners.insert(m_corners.end(), m_turned.begin(), m_turned.end());
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_corners.size() * sizeof(float)), m_corners.data(), GL_STATIC_DRAW);
    }

    // Pixels of the frame the captured quads cover, counted once per quad.
    [[nodiscard]] double coveredPixels() const { return m_pixels; }

    // Draws the captured quads into the framebuffer bound now and waits for the pixels.
    void draw() {
        glViewport(int(std::lround(m_viewport.origin.x)), int(std::lround(m_viewport.origin.y)),
                   int(std::lround(m_viewport.size.width)), int(std::lround(m_viewport.size.height)));
        glUseProgram(m_program);
        const float sx = 2.0f / m_world.size.width;
        const float sy = 2.0f / m_world.size.height;
        glUniform4f(m_projection, sx, sy, -1.0f - m_world.origin.x * sx, -1.0f - m_world.origin.y * sy);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        const GLsizei all = GLsizei(m_corners.size() / 2);
        const GLsizei rectangles = GLsizei(m_rectangleCorners);
        if (rectangles > 0) {
            glDrawArrays(GL_TRIANGLES, 0, rectangles);
        }
        if (all > rectangles) {
            glDrawArrays(GL_TRIANGLES, rectangles, all - rectangles);
        }
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }

private:
    static bool isRectangle(const engine::Quad& q) {
        const bool upright = q.bl.pos.y == q.br.pos.y && q.tl.pos.y == q.tr.pos.y && q.bl.pos.x == q.tl.pos.x &&
                             q.br.pos.x == q.tr.pos.x;
        const bool quarterTurned = q.bl.pos.x == q.br.pos.x && q.tl.pos.x == q.tr.pos.x && q.bl.pos.y == q.tl.pos.y &&
                                   q.br.pos.y == q.tr.pos.y;
        return upright || quarterTurned;
    }

    // The area of triangle abc inside `r` (world units): the triangle clipped against each
    // side of the rectangle in turn.
    static double visibleArea(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, const engine::Rect& r) {
        std::vector<engine::Vec2> poly{a, b, c};
        auto clip = [&poly](auto inside, auto cross) {
            std::vector<engine::Vec2> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const engine::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
                if (inside(p)) {
                    out.push_back(p);
                }
                if (inside(p) != inside(q)) {
                    out.push_back(cross(p, q));
                }
            }
            poly = std::move(out);
        };
        auto atX = [](float x) {
            return [x](engine::Vec2 p, engine::Vec2 q) {
                const float t = (x - p.x) / (q.x - p.x);
                return engine::Vec2{x, p.y + t * (q.y - p.y)};
            };
        };
        auto atY = [](float y) {
            return [y](engine::Vec2 p, engine::Vec2 q) {
                const float t = (y - p.y) / (q.y - p.y);
                return engine::Vec2{p.x + t * (q.x - p.x), y};
            };
        };
        clip([&](engine::Vec2 p) { return p.x >= r.minX(); }, atX(r.minX()));
        clip([&](engine::Vec2 p) { return p.x <= r.maxX(); }, atX(r.maxX()));
        clip([&](engine::Vec2 p) { return p.y >= r.minY(); }, atY(r.minY()));
        clip([&](engine::Vec2 p) { return p.y <= r.maxY(); }, atY(r.maxY()));
        double twice = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
            const engine::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            twice += double(p.x) * q.y - double(q.x) * p.y;
        }
        return std::fabs(twice) / 2;
    }

    static GLuint compile(GLenum type, const char* source) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    }

    GLuint m_program = 0;
    GLint m_projection = -1;
    GLuint m_buffer = 0;
    engine::Rect m_world;
    engine::Rect m_viewport;
    std::vector<float> m_corners; // the rectangles' corners, then the turned quads'
    std::vector<float> m_turned;
    size_t m_rectangleCorners = 0;
    double m_pixels = 0;
};

} // namespace bench
