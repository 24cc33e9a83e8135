#include "engine/io/geometry/clusterFile.h"

#include <cmath>
#include <optional>

#include "engine/io/text/ioLines.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// White-space separated tokens; a number that does not convert is left for the next read, as a
// failed conversion of a stream would leave it.
class tokens {
public:
    explicit tokens(std::string_view text) : text_(text) {}

    std::optional<std::string_view> word()
    {
        skip();
        if (pos_ >= text_.size()) return std::nullopt;
        std::size_t j = pos_;
        while (j < text_.size() && !space(text_[j])) ++j;
        std::string_view w = text_.substr(pos_, j - pos_);
        pos_ = j;
        return w;
    }
    bool number(double& value)
    {
        skip();
        const std::size_t n = ioParseDouble(text_.substr(pos_), value);
        pos_ += n;
        return n > 0;
    }
    bool integer(int& value)
    {
        skip();
        const std::size_t n = ioParseInt(text_.substr(pos_), value);
        pos_ += n;
        return n > 0;
    }
    // A whole token as a number (0 when it is none): placements take their four tokens whatever
    // they hold, so that no count can make more records than the file has tokens.
    void wordNumber(double& value)
    {
        value = 0.0;
        if (auto w = word()) ioParseDouble(*w, value);
    }
    void wordInteger(int& value)
    {
        value = 0;
        if (auto w = word()) ioParseInt(*w, value);
    }
    // Tokens left, counted up to limit.
    std::size_t left(std::size_t limit) const
    {
        std::size_t n = 0;
        bool in = false;
        for (std::size_t i = pos_; i < text_.size() && n <= limit; ++i) {
            if (!space(text_[i]) && !in) ++n;
            in = !space(text_[i]);
        }
        return n;
    }

private:
    void skip()
    {
        while (pos_ < text_.size() && space(text_[pos_])) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

int readSection(tokens& t, clusterLead& lead, std::string_view keyword)
{
    while (auto w = t.word()) {
        if (*w == "LINE") {
            geomTreeEntity e{0, {0, 0, 0, 0}, 0.0};
            for (double& v : e.v) t.number(v);
            lead.entities.push_back(e);
        } else if (*w == "ARC") {
            geomTreeEntity e{1, {0, 0, 0, 0}, 0.0};
            for (double& v : e.v) t.number(v);
            // An arc without its sweep would be drawn as nothing; the block is refused instead.
            if (!t.number(e.sweep) || !std::isfinite(e.sweep)) return clusterBadLeads;
            lead.entities.push_back(e);
        } else if (*w == "CUTTERDIA") {
            t.number(lead.cutterDiameter);
        } else if (*w == "ANGLE") {
            t.number(lead.angle);
            lead.kind = 1;
        } else if (*w == "END") {
            auto what = t.word();
            if (!what) return clusterBadLeads;
            if (*what == keyword) return clusterRead;
        } else {
            return clusterBadLeads;
        }
    }
    return clusterBadLeads;
}

int readBlock(tokens& t, clusterLeadBlock& block)
{
    while (auto w = t.word()) {
        if (*w == "END") {
            auto what = t.word();
            return what && *what == "LEADENTS" ? clusterRead : clusterBadLeads;
        }
        const bool in = *w == "LEADIN";
        if (!in && *w != "LEADOUT") return clusterBadLeads;
        std::vector<clusterLead>& list = in ? block.leadIns : block.leadOuts;
        list.emplace_back();
        if (int r = readSection(t, list.back(), *w); r != clusterRead) return r;
    }
    return clusterBadLeads;
}

} // namespace

int clusterReadText(std::string_view text, clusterFile& cluster)
{
    cluster = clusterFile{};
    tokens t(text);
    int count = 0;
    t.integer(count);
    // Every member takes at least two tokens and every placement four: a count beyond what is
    // left is damage, refused before any room is made for it.
    if (count > 0 && static_cast<std::size_t>(count) * 2 > t.left(static_cast<std::size_t>(count) * 2)) {
        cluster = clusterFile{};
        return clusterNotRead;
    }
    for (int i = 0; i < count; ++i) {
        clusterMember m;
        auto name = t.word();
        int placements = 0;
        if (!name || name->size() > clusterNameLimit) {
            cluster = clusterFile{};
            return clusterNotRead;
        }
        m.name = std::string(*name);
        t.wordInteger(placements);
        if (placements > 0 &&
            static_cast<std::size_t>(placements) * 4 > t.left(static_cast<std::size_t>(placements) * 4)) {
            cluster = clusterFile{};
            return clusterNotRead;
        }
        for (int k = 0; k < placements; ++k) {
            clusterPlacement p;
            t.wordNumber(p.x);
            t.wordNumber(p.y);
            t.wordNumber(p.angle);
            t.wordInteger(p.mirror);
            m.placements.push_back(p);
        }
        cluster.members.push_back(std::move(m));
    }
    t.integer(cluster.unifiedGeometry);
    while (auto w = t.word()) {
        if (*w != "LEADENTS") continue;
        cluster.leadBlocks.emplace_back();
        if (int r = readBlock(t, cluster.leadBlocks.back()); r != clusterRead) return r;
    }
    return clusterRead;
}

int clusterFileRead(const std::string& path, clusterFile& cluster)
{
    cluster = clusterFile{};
    if (ioUpperExtension(path) != ".CLS") return clusterNotCls;
    const std::optional<std::string> text = ioReadWholeFile(path);
    if (!text) return clusterNotRead;
    return clusterReadText(*text, cluster);
}

} // namespace zorafit
