#pragma once

// The per-target bookkeeping the scheduler and the action manager share. Work (timers,
// actions) is kept per target, in entries stepped in the order their targets first got
// work. Removing work only marks it; the marked entries are settled once nothing is being
// stepped, and a target left with nothing goes off the lookup at once (a new object at the
// same address starts clean) while its entry stays in the order until the dead make up half
// of it. So work on one target costs what that target has, not what the whole stage has.
//
// Entry needs the members `Target* target`, `bool paused`, `bool dead` and `bool dirty`.

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

template <typename Target, typename Entry> class TargetTable {
public:
    [[nodiscard]] Entry* find(Target* target) const {
        auto it = m_byTarget.find(target);
        return it == m_byTarget.end() ? nullptr : it->second;
    }

    // The target's entry, made at the end of the order when it has none.
    Entry& findOrAdd(Target* target, bool paused) {
        if (Entry* e = find(target)) return *e;
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        Entry* raw = entry.get();
        m_entries.push_back(std::move(entry));
        m_byTarget[target] = raw;
        return *raw;
    }

    // The entry has work to settle at the next collect.
    void markDirty(Entry* entry) {
        if (!entry->dirty) {
            entry->dirty = true;
            m_dirty.push_back(entry);
        }
    }

    // Nothing more runs or is added in `entry`; it leaves the lookup now and the order later.
    void retire(Entry* entry) {
        entry->dead = true;
        m_byTarget.erase(entry->target);
        markDirty(entry);
    }

    // Retires every live entry, handing each to `drop` first.
    template <typename Drop> void retireAll(Drop drop) {
        for (auto& e : m_entries) {
            if (e->dead) continue;
            drop(*e);
            e->dead = true;
            markDirty(e.get());
        }
        m_byTarget.clear();
    }

    // Entries in stepping order; those added while stepping come after `size()` taken before.
    [[nodiscard]] size_t size() const { return m_entries.size(); }
    [[nodiscard]] Entry* at(size_t i) const { return m_entries[i].get(); }
    template <typename Visit> void forEachLive(Visit visit) const {
        for (const auto& e : m_entries) {
            if (!e->dead) visit(*e);
        }
    }

    // While stepping, nothing is freed.
    void beginStep() { ++m_depth; }
    void endStep() { --m_depth; }

    // Settles the dirty entries once nothing is being stepped. `settle(entry)` moves the
    // entry's dead work out to where the caller releases it and says whether work is left;
    // `release(swept)` then frees it, with `swept` true when dead entries left the order.
    // Freed work may come back here (a released callback holding the last reference to a
    // node); that happens with the lists already consistent, and is settled by the loop.
    template <typename Settle, typename Release> void collect(Settle settle, Release release) {
        while (m_depth == 0 && !m_dirty.empty()) {
            std::vector<Entry*> dirty;
            dirty.swap(m_dirty);
            for (Entry* e : dirty) {
                e->dirty = false;
                const bool hasWork = settle(*e);
                if (!e->dead && !hasWork) {
                    e->dead = true;
                    m_byTarget.erase(e->target);
                }
                if (e->dead) ++m_deadEntries; // a dead entry is never listed again, so counted once
            }
            std::vector<std::unique_ptr<Entry>> swept;
            if (m_deadEntries > 0 && m_deadEntries * 2 >= m_entries.size()) {
                for (auto& e : m_entries) {
                    if (e->dead) swept.push_back(std::move(e));
                }
                std::erase_if(m_entries, [](const auto& e) { return !e; });
                m_deadEntries = 0;
            }
            ++m_depth;
            release(!swept.empty());
            swept.clear();
            --m_depth;
        }
    }

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<Target*, Entry*> m_byTarget;
    std::vector<Entry*> m_dirty;
    size_t m_deadEntries = 0;
    int m_depth = 0;
};

} // namespace engine
