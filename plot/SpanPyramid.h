#pragma once

#include <cstddef>
#include <vector>

// Combined values of runs of items, kept at every power-of-two block size, so
// that the combination over any run of blocks costs O(log n) lookups instead of
// a pass over the items. Node must provide a static Combine(a, b) and default
// to the neutral value. The caller fills level 0 (one node per block of its own
// items) and calls Build.
template <class Node>
class SpanPyramid {
public:
    void Build(std::vector<Node> base)
    {
        m_levels.clear();
        m_levels.push_back(std::move(base));
        while (m_levels.back().size() > 1) {
            const std::vector<Node>& below = m_levels.back();
            std::vector<Node> above((below.size() + 1) / 2);
            for (size_t i = 0; i < above.size(); ++i) {
                above[i] = below[2 * i];
                if (2 * i + 1 < below.size())
                    above[i] = Node::Combine(above[i], below[2 * i + 1]);
            }
            m_levels.push_back(std::move(above));
        }
    }

    size_t Blocks() const { return m_levels.empty() ? 0 : m_levels.front().size(); }

    // Combination over blocks [first, end); the neutral node when empty.
    Node Query(size_t first, size_t end) const
    {
        Node result{};
        for (size_t level = 0; first < end && level < m_levels.size(); ++level) {
            const std::vector<Node>& nodes = m_levels[level];
            if (first & 1)
                result = Node::Combine(result, nodes[first++]);
            if (end & 1)
                result = Node::Combine(result, nodes[--end]);
            first /= 2;
            end /= 2;
        }
        return result;
    }

    // Combination over items [first, end) when each block holds blockItems
    // items: whole blocks from the levels, the partial ones at the ends by
    // scan(first, end), which combines the items themselves.
    template <class Scan>
    Node QueryItems(size_t first, size_t end, size_t blockItems, const Scan& scan) const
    {
        if (first >= end)
            return Node{};
        const size_t fullFirst = (first + blockItems - 1) / blockItems;
        const size_t fullEnd = end / blockItems;
        if (fullFirst >= fullEnd)
            return scan(first, end);
        const Node head = Node::Combine(scan(first, fullFirst * blockItems), Query(fullFirst, fullEnd));
        return Node::Combine(head, scan(fullEnd * blockItems, end));
    }

    size_t MemoryBytes() const
    {
        size_t bytes = 0;
        for (const std::vector<Node>& level : m_levels)
            bytes += level.capacity() * sizeof(Node);
        return bytes;
    }

private:
    std::vector<std::vector<Node>> m_levels;
};
