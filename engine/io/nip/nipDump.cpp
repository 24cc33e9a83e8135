/*
 * Writes a read job as plain lines, either as the raw tree of groups and entries or as the
 * reader's typed records. Each dump builds one string from top to bottom. Tree names and values,
 * and the record values passed to the line helper, are escaped on the way, so a line break inside
 * one can't split its line. A record the reader does not have is skipped and leaves no lines.
 */
#include "engine/io/nip/nipDump.h"

#include <algorithm>
#include <string_view>

namespace zorafit {

namespace {

// The text with its backslashes and line ends escaped, appended to `out` a run of plain text at a time.
void appendEscaped(std::string& out, std::string_view text)
{
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The backslash is escaped too, so the output stays unambiguous: a real line feed becomes
        // "\n", while a backslash followed by the letter n becomes "\\n".
        if (c != '\\' && c != '\r' && c != '\n') continue;
        out.append(text.substr(run, i - run));
        out += c == '\\' ? "\\\\" : c == '\r' ? "\\r" : "\\n";
        run = i + 1;
    }
    out.append(text.substr(run));
}

void dumpNode(const Node& node, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (node.isSection()) {
        out += "group ";
        appendEscaped(out, node.name());
        out += '\n';
        // A group without children is still written, as its heading alone; nesting shows only by
        // the indent, as there is no closing line.
        if (node.children())
            for (const Node* child = node.children()->head(); child; child = child->nextSibling())
                dumpNode(*child, depth + 1, out);
        return;
    }
    out += "entry ";
    appendEscaped(out, node.name());
    out += " = ";
    // A node that is no section is taken for an Attribute without a check; a third kind of node
    // would need its own branch before this cast.
    appendEscaped(out, static_cast<const Attribute&>(node).value());
    out += '\n';
}

void line(std::string& out, const std::string& key, const std::string& value)
{
    out += key;
    out += " = ";
    appendEscaped(out, value);
    out += '\n';
}

} // namespace

std::string nipDumpTree(const Section& root)
{
    std::string out;
    // The root itself gets no line; its children start at depth 0.
    if (root.children())
        for (const Node* child = root.children()->head(); child; child = child->nextSibling()) dumpNode(*child, 0, out);
    return out;
}

std::string nipDumpRecords(const NipReader& reader)
{
    std::string out;
    if (const NipSettingsSection* s = reader.settings()) {
        line(out, "settings.NEST_TYPE", s->nestType);
        line(out, "settings.LANGUAGE", s->language);
        if (const NipDirSection* d = s->directories.get()) {
            line(out, "settings.directories.DATA", d->data);
            line(out, "settings.directories.OUTPUT", d->output);
            line(out, "settings.directories.TEMPORARY", d->temporary);
        }
        if (const NipFileSection* f = s->files.get()) {
            line(out, "settings.files.MESSAGE", f->message);
            if (const NipOutputSection* o = f->output.get()) {
                line(out, "settings.files.output.FORMAT", o->format);
                line(out, "settings.files.output.RESULT", o->result);
                line(out, "settings.files.output.ERROR", o->error);
            }
        }
    }
    if (const NipParametersSection* p = reader.parameters()) {
        for (const auto& [key, value] : p->fields()) line(out, "parameters." + key, value);
        out += nipParamGroupLines(*p);
    }
    if (const NipPartListSection* parts = reader.partList()) {
        out += nipPartListLines(*parts);
        for (const std::string& name : parts->cutAngleLists())
            line(out, "warning", "Part : " + name + ". More than 50 angles in the angle list; the first 50 are kept.");
    }
    if (reader.sheetList()) out += nipSheetListLines(*reader.sheetList());
    return out;
}

} // namespace zorafit
