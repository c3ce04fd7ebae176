#pragma once
// An insertion-ordered list whose items can also be found by a text key. Keys compare
// ignoring ASCII letter case; an item may have no key (empty), and such items are found
// only by position. Positions count from 0.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/TextCompare.h"

namespace kiv {

template <class T>
class KeyedList {
public:
    struct Entry {
        std::string key;
        T item;
    };

    // Appends the item. Refuses (returns false, list unchanged) when the key is already
    // used; the caller decides whether to log it.
    bool Add(std::string_view key, T item) {
        std::string folded = ToLowerAscii(key);
        if (!key.empty() && m_index.count(folded) != 0) return false;
        if (!key.empty()) m_index.emplace(std::move(folded), m_entries.size());
        m_entries.push_back(Entry{std::string(key), std::move(item)});
        return true;
    }

    // Appends an item without a key.
    void Add(T item) { m_entries.push_back(Entry{std::string(), std::move(item)}); }

    // The item under `key`, or nullptr. The pointer is valid until the list changes.
    T* Find(std::string_view key) {
        auto it = m_index.find(ToLowerAscii(key));
        return it == m_index.end() ? nullptr : &m_entries[it->second].item;
    }
    const T* Find(std::string_view key) const {
        auto it = m_index.find(ToLowerAscii(key));
        return it == m_index.end() ? nullptr : &m_entries[it->second].item;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Position of the item under `key`, or npos.
    std::size_t IndexOf(std::string_view key) const {
        auto it = m_index.find(ToLowerAscii(key));
        return it == m_index.end() ? npos : it->second;
    }

    T& At(std::size_t index) { return m_entries.at(index).item; }
    const T& At(std::size_t index) const { return m_entries.at(index).item; }
    const std::string& KeyAt(std::size_t index) const { return m_entries.at(index).key; }

    // Removes the item under `key`; false when there is none.
    bool Remove(std::string_view key) {
        std::size_t index = IndexOf(key);
        if (index == npos) return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(std::size_t index) {
        if (index >= m_entries.size()) return;
        if (!m_entries[index].key.empty()) m_index.erase(ToLowerAscii(m_entries[index].key));
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
        for (auto& [key, position] : m_index) {
            if (position > index) --position;
        }
    }

    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    // Iteration visits entries (key and item) in insertion order.
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // folded key -> position
};

}  // namespace kiv
