/*
 * Records drawing work as an ordered command list plus one quad array, into which quad commands
 * point by start and count. Neighbouring quads with equal texture and blend share a command, so
 * the order of adding decides the draw call count.
 */
#include "engine/RenderQueue.h"

namespace engine {

void RenderQueue::addQuad(const Texture* texture, BlendFunc blend, const Quad& quad) {
    if (!m_commands.empty()) {
        RenderCommand& last = m_commands.back();
        // Only the last command may grow, which keeps quads in order around scissor and clear
        // commands. Textures A, A, B, A give three commands with counts 2, 1, 1.
        if (last.type == CommandType::Quads && last.texture == texture && last.blend == blend &&
            last.firstQuad + last.quadCount == m_quads.size()) {
            m_quads.push_back(quad);
            ++last.quadCount;
            return;
        }
    }
    RenderCommand cmd;
    cmd.type = CommandType::Quads;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.firstQuad = static_cast<uint32_t>(m_quads.size());
    cmd.quadCount = 1;
    m_commands.push_back(cmd);
    m_quads.push_back(quad);
}

void RenderQueue::pushScissor(const Rect& worldRect) {
    RenderCommand cmd;
    cmd.type = CommandType::PushScissor;
    cmd.rect = worldRect;
    m_commands.push_back(cmd);
}

void RenderQueue::popScissor() {
    RenderCommand cmd;
    cmd.type = CommandType::PopScissor;
    m_commands.push_back(cmd);
}

void RenderQueue::clear(const Color4F& color) {
    RenderCommand cmd;
    cmd.type = CommandType::Clear;
    cmd.clearColor = color;
    m_commands.push_back(cmd);
}

void RenderQueue::reset() {
    m_commands.clear();
    m_quads.clear();
}

size_t RenderQueue::drawCallCount() const {
    size_t n = 0;
    for (const RenderCommand& cmd : m_commands) {
        if (cmd.type == CommandType::Quads) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
