/*
 * Keeps the help texts of the commands in one static table and renders them as a page for one
 * command, a page for the whole tool and a plain usage text. The table is built on the first call
 * of Commands and only read afterwards, so pages, usage and lookup by name agree. A caller with a
 * command's name gets the entry from FindToolCommand and passes it to CommandManPage, while
 * ToolManPage and ToolUsage walk the table themselves. Pages are filled from top to bottom, so the
 * order of calls is the order of the headings.
 */
#include "tools/tarnex-tool/CommandHelp.h"

namespace tarnex::tool {

namespace {

// Shared by move-start, reverse and offset, which each take a PATH argument. It stands there as a
// separate element of the description, so it becomes a paragraph of its own and the three pages
// explain PATH in the same words.
constexpr const char* kPathMeaning = "PATH is \"outline\" or the index of a feature, 0 for the first.";

// Every command, in the order the tool's page lists them.
const std::vector<CommandHelp>& Commands()
{
    // Each entry is filled by position: name, synopsis, summary, description, options, exits. The
    // two braces that close an entry are therefore options first and exits second, and both stay
    // written when empty. Neighbouring string literals join into one text, and only a comma starts
    // the next paragraph or synopsis: dump has three synopsis lines and four paragraphs. A
    // forgotten comma still compiles and silently merges two texts. Every entry needs at least one
    // synopsis line, because ToolManPage takes the first without a test, and a name of its own,
    // because FindToolCommand stops at the first match.
    static const std::vector<CommandHelp> commands = {
        {"dump",
         {"dump FILE", "dump engine FILE [prf|cls|grp|msg|dxf|result]", "dump JOB.nip"},
         "what the program loads from a file",
         {"Prints what the program loads from FILE as sorted \"key = value\" lines, the first \"kind = ...\". It "
          "reads part files (\".prt\", the XML form and the older binary archive form), machine configurations "
          "(\".CFG\") with their part-properties files, the default sheet list and sheet cutoff files, nest files "
          "(\".nst\"), fixture nests (\".fxt\"), group files (\".grd\", \".grp\"), sheet files (\".sht\"), process "
          "libraries (\".lib\", \".libx\"), the control's parameter table, \"NozzleList.dat\", custom lead files "
          "(\".ldn\", \".ldt\"), other XML documents, and DXF and IGES drawings (their layers, curves, texts and "
          "extents).",
          "A damaged or unknown file prints the status, where reading stopped and what was found (encoding, "
          "version), and exits with 2.",
          "dump engine FILE shows what the nesting engine reads from its part geometry (\".prf\"), cluster "
          "(\".cls\"), group (\".grp\"), message and DXF files and from a UNIFIED result file, in reading order; "
          "the kind is taken from the extension when it is not given.",
          "dump JOB.nip prints a nesting job file as the engine reads it: its tree of groups and entries, then its "
          "SETTINGS, PARAMETERS, PARTLIST and SHEETLIST records. A job that cannot be read exits 2 with message "
          "201 and the one naming the missing or misplaced group."},
         {},
         {}},
        {"convert",
         {"convert IN OUT", "convert JOB.nip OUT"},
         "a file loaded and saved in the current form",
         {"Loads IN as dump reads it and saves it to OUT in the current form (part, nest and sheet files as XML). A "
          "nesting job file is written back in the engine's layout. Drawings are converted with import."},
         {},
         {}},
        {"settings",
         {"settings"},
         "every user setting and where its value comes from",
         {"Prints the user and system settings files, then every setting as \"key\\name = value [source]\", the "
          "source being the user file, the system file or the default. Every command works with the settings as "
          "this shows them."},
         {},
         {}},
        {"config",
         {"config [--folder DIR] [--current NAME] list|delete",
          "config [--folder DIR] [--current NAME] new|rename NAME", "config [--folder DIR] backup|restore ARCHIVE"},
         "the named configuration sets of a configuration folder",
         {"list prints the configurations of the folder; new makes a configuration NAME from the current one, "
          "rename renames the current one, delete deletes it, and each prints the configuration current after it. "
          "backup writes the whole folder to the zip archive ARCHIVE; restore puts an archive back all or nothing, "
          "never outside the folder. Questions take their default answers; messages go to the standard error."},
         {{"--folder", "DIR", "the configuration folder (default: the settings' \"Config Path\")"},
          {"--current", "NAME", "the current configuration (default: the settings' \"Last Config\")"}},
         {}},
        {"leads",
         {"leads IN OUT LENGTH ANGLE [LEADOUT-LENGTH LEADOUT-ANGLE]"},
         "standard leads on every path of a part",
         {"Gives every path of the part IN that takes leads a lead-in of LENGTH (inches) at ANGLE (degrees), and "
          "with the last two numbers a lead-out, and writes the part to OUT."},
         {},
         {}},
        {"move-start",
         {"move-start IN OUT PATH DISTANCE"},
         "a path's start moved along it",
         {"Moves the start of PATH by DISTANCE (inches) along the path, backward when negative, and writes the part "
          "to OUT.",
          kPathMeaning},
         {},
         {}},
        {"reverse",
         {"reverse IN OUT PATH"},
         "a path's cutting direction reversed",
         {"Reverses the cutting direction of PATH, rebuilds its leads and writes the part to OUT.", kPathMeaning},
         {},
         {}},
        {"tabs",
         {"tabs IN OUT LENGTH NOMINAL MINIMUM"},
         "tabs by distance on every path",
         {"Places tabs of LENGTH on every path of the part, NOMINAL apart and no nearer than MINIMUM (inches), as "
          "Auto Tab does, and writes the part to OUT."},
         {},
         {}},
        {"etch",
         {"etch IN OUT TEXT X Y HEIGHT [ANGLE]"},
         "etched text on a part",
         {"Adds TEXT as etched text of HEIGHT centred on (X, Y), turned by ANGLE degrees, drawn with the stroke "
          "fonts, and writes the part to OUT."},
         {},
         {}},
        {"transform",
         {"transform IN OUT DX DY ANGLE [MIRROR]"},
         "every path of a part moved, turned and mirrored",
         {"Places every path of the part with the transform of the offset (DX, DY), the angle ANGLE (degrees) and, "
          "when MIRROR is 1, a mirror image, and writes the part to OUT."},
         {},
         {}},
        {"offset",
         {"offset IN OUT PATH DISTANCE"},
         "a path's offset contours made by the nesting engine",
         {"Gives PATH its offset contours at DISTANCE (inches) through the nesting engine's offset calls and writes "
          "the part to OUT.",
          kPathMeaning},
         {},
         {}},
        {"custom-leads",
         {"custom-leads IN OUT LEADIN [LEADOUT]"},
         "custom lead files on every path of a part",
         {"Gives every path of the part that takes leads the custom lead-in LEADIN (an \".ldn\" file) and, when "
          "given, the lead-out LEADOUT (an \".ldt\" file), and writes the part to OUT. Leads are read from the "
          "settings' \"Lead In Path\" by file name, without regard to case; a lead named with a folder that exists "
          "is read from that folder."},
         {},
         {}},
        {"process-blocks",
         {"process-blocks FILE [SET] [--metric] [--machine-type N]"},
         "the process blocks of a library or a parameter set",
         {"Prints the G89 reference and the G89, G102 and G103 blocks of the process library FILE, or of set SET "
          "(1 to 100) of the control's parameter table FILE, and the range check of its values."},
         {{"--metric", "", "the blocks in millimetres"},
          {"--machine-type", "N", "the machine type the blocks are made for (default 5 for a library, 1 for a set)"}},
         {}},
        {"part-pair",
         {"part-pair A.prt X Y ANGLE B.prt X Y ANGLE"},
         "how two placed parts relate",
         {"Places the two part files at their points and angles and prints how they relate (overlap, touching only, "
          "one in the other's hole, apart), the gaps along x and y and the shortest distance with its closest "
          "points, through the nesting engine's part utility calls."},
         {},
         {}},
        {"contours",
         {"contours OP A.prt B.prt [--d DISTANCE] [--svg FILE]"},
         "the engine's contour operations on two parts",
         {"Runs one of the nesting engine's contour operations on the outlines of two part files (the outline, or "
          "the first feature of a part without one) and prints the regions with their areas. OP is intersect, "
          "difference or union (A with B), waste (the parts of A's box that A does not cover), cut (A cut by the "
          "first element of B), rectangles (A decomposed into rectangles), neck (A split at a neck no wider than "
          "DISTANCE) or sweep (what B moved by DISTANCE along the axes sweeps over in A)."},
         {{"--d", "DISTANCE", "the distance of neck and sweep (default 1)"},
          {"--svg", "FILE", "the result drawn as SVG"}},
         {}},
        {"sequence",
         {"sequence IN OUT [--sections N] [--svg FILE]"},
         "feature avoidance on a part, or the cut sequence of a nest",
         {"On a part file, orders the features with feature avoidance and places their leads; on a nest or grid "
          "nest file, gives every layout its cut order, parts in holes first, and its common-line groups, and "
          "prints the order and how many moves between parts still pass over a part already cut (\"blocked "
          "rapids\"). The result is written to OUT."},
         {{"--sections", "N", "the number of sections the sheet is cut in (0 to 150)"},
          {"--svg", "FILE", "the cut order drawn as SVG"}},
         {}},
        {"import",
         {"import DRAWING OUT [OPTION...]"},
         "a drawing converted to a part or a sheet",
         {"Turns a DXF (ASCII or binary, R12 to R2018), DWG or IGES drawing into a part file (or, with --sheet, a "
          "sheet "
          "file), as Cad File Convert does: layers mapped to processes, curves chained into contours, features "
          "ordered by feature avoidance and given their leads, drawing texts etched with the stroke fonts.",
          "The options start from the conversion dialog's values (the settings and the configuration's process "
          "entry) and change them for this run only; nothing is stored."},
         {{"--sheet", "", "a sheet file instead of a part"},
          {"--config", "FILE.CFG", "the machine configuration (its process entries and part properties)"},
          {"--units", "inch|mm",
           "the unit of the drawing's numbers, whatever it declares (default: the unit the drawing declares, else "
           "the configuration's extents rule when it is on, else the settings' \"CAD Units\")"},
          {"--layer", "NAME=PROCESS",
           "the layer NAME gets the process PROCESS (0 to 11, 12 don't convert, 13 preprocessed); may be given "
           "again for other layers"},
          {"--default-process", "N", "the process of every other layer (0 to 13)"},
          {"--tolerance", "INCHES", "the endpoint tolerance (0.001 to 1)"},
          {"--open-paths", "0|1", "allow open paths"},
          {"--join", "0|1", "join broken linear segments"},
          {"--cleanup", "0|1", "clean up short lines and arcs"},
          {"--feature-avoidance", "0|1", "order the features by feature avoidance"},
          {"--convert-text", "0|1", "convert the drawing's texts to etched text"},
          {"--paper-space", "0|1", "read the paper space's entities too"},
          {"--drawing-order", "0|1",
           "1: the features keep the drawing's order and their leads its start points (no sequencing)"},
          {"--font", "NAME", "the stroke font of the etched texts"},
          {"--text-process", "N", "the process of the etched texts (0 to 11)"},
          {"--material", "TEXT", "the part's material"}},
         {}},
        {"export",
         {"export PART OUT.dxf [--mm|--nest]"},
         "a part as a DXF drawing",
         {"Writes the part file PART as a DXF drawing, in inches unless told."},
         {{"--mm", "", "the drawing in millimetres"}, {"--nest", "", "the drawing as a nest's part is drawn"}},
         {}},
        {"shape",
         {"shape NAME|NUMBER OUT [INDEX=VALUE...]"},
         "a standard shape as a part",
         {"Makes a part of one of the shape library's standard shapes, named or numbered (1 to 24) as the library "
          "lists them, with the values given by their index (inches), its features in the order they are drawn. "
          "An unknown name lists the shapes."},
         {},
         {}},
        {"nest",
         {"nest JOB.nst OUT.nst [--config FILE.CFG] [--outlines OUT.json]"},
         "a nest file nested by the engine",
         {"Nests the job with the nesting engine (sheet-size trials, layout loops, two-position sheets, grid nests) "
          "and prints each layout's sheet, copies, parts and utilisation; the nested job is written to OUT.nst. "
          "Part and sheet names in the job are taken from the working folder. Ctrl-C stops the run without "
          "writing."},
         {{"--config", "FILE.CFG", "the machine configuration (default: the one the program starts with)"},
          {"--outlines", "OUT.json", "each placed outline as a polygon too, for outside checks"}},
         {{3, "the run was stopped or nothing was nested"}}},
        {"nest-strip",
         {"nest-strip INSTANCE.json --seconds S --svg OUT.svg [--placements OUT.json] [--mode NAME[,NAME...]]"},
         "an ESICUP strip-packing instance nested by the engine",
         {"Nests the instance on one sheet as wide as the strip through the engine's call interface alone, as whole "
          "runs in a fixed order within the budget, and keeps the shortest strip that places every item inside "
          "it. Without --mode it sweeps every placement mode after the plain runs."},
         {{"--seconds", "S", "the budget in seconds"},
          {"--svg", "OUT.svg", "the layout drawn as SVG"},
          {"--placements", "OUT.json", "each item's placement"},
          {"--mode", "NAME[,NAME...]",
           "the placement modes: plain, exact1, exact2, accurate, distance1, best-direction, or a combination such "
           "as exact1+accurate"}},
         {}},
        {"nc",
         {"nc NEST.nst|PART.prt OUT.cnc [--config FILE.CFG]"},
         "the NC program of a nest or a part",
         {"Writes the NC program for the configured machine: a nest's layouts, or one part on a sheet of the "
          "machine's table as the part window's Create NC places it. It writes the dialect of the machine type, "
          "one program per sheet with a task list when configured, the XML nesting summary and, after a nest's "
          "program, the production report in the configured style. The run's messages go to the standard error."},
         {{"--config", "FILE.CFG", "the machine configuration (default: the one the program starts with)"}},
         {}},
        {"plot",
         {"plot PROGRAM.cnc [--svg OUT.svg] [--dxf OUT.dxf] [--moves] [--block-limit N] [--config FILE.CFG]"},
         "an NC program interpreted as the plot runs it",
         {"Interprets the program as the plot does, through the motion translation, and prints for every sheet its "
          "moves, distances, pierces, run time and the time of each category. A program that stops with an error "
          "exits 2 with the status text and the failing line's number and text. A G89 library the configuration "
          "has not is named, and the plot goes on with the process in force."},
         {{"--svg", "OUT.svg", "the motion drawn, a group per sheet, rapids dashed"},
          {"--dxf", "OUT.dxf", "the first sheet as a drawing: beam-on cuts on CUTTING, the rest on NONCUTTING"},
          {"--moves", "", "every programmed move with its end point and centre"},
          {"--block-limit", "N", "stop a program that runs longer than N blocks"},
          {"--config", "FILE.CFG",
           "the machine configuration, whose library folder the G89 libraries are read from (default: the one the "
           "program starts with)"}},
         {}},
        {"report",
         {"report NEST.nst PROGRAM.cnc [--style text|csv|xml|pdf] [--config FILE.CFG]"},
         "the production report of a nest",
         {"Writes the production report of a nest whose NC program is PROGRAM.cnc, with each sheet's distances "
          "and run time, each part's run time and the process libraries as the plot of the program gives them, "
          "beside the program or in the configured folder, and prints its path."},
         {{"--style", "text|csv|xml|pdf", "the report's style (default: the configured one)"},
          {"--config", "FILE.CFG", "the machine configuration (default: the one the program starts with)"}},
         {}},
    };
    // The vector is a function-local static, so references and pointers to its entries stay valid
    // for the rest of the run and nobody has to free them. The texts themselves are string
    // literals, which the entries only point to.
    return commands;
}

// The table leaves the program's name out of its synopses, and it is put in front here for pages
// and usage alike: "convert IN OUT" becomes "tarnex-tool convert IN OUT". A synopsis that already
// held the name would show it twice.
std::string SynopsisLine(const char* synopsis) { return std::string("tarnex-tool ") + synopsis; }

// Builds the left-hand side of an option's item: "--units" with "inch|mm" gives "--units inch|mm",
// and the switch "--metric" gives "--metric" with no trailing blank.
std::string Term(const OptionHelp& option)
{
    // The test looks at the first character of the argument, so a switch must carry "" and not a
    // null pointer, which would be dereferenced here. The name is made a std::string first because
    // two plain character pointers cannot be joined with a plus sign.
    return *option.argument ? std::string(option.name) + " " + option.argument : std::string(option.name);
}

// Writes the three codes common to the commands and then the extra ones, so a table entry lists
// only what goes beyond 0, 1 and 2. Repeating one of those in an entry would print it twice.
void AppendExits(CManPage& page, const std::vector<ExitHelp>& extra)
{
    page.Item("0", "done");
    page.Item("1", "the command line was wrong");
    page.Item("2", "a file is of no kind the tool reads, could not be read or could not be written");
    // An empty list adds nothing, which is the case for all entries but nest. Extra codes appear
    // in the order given and are not sorted, so a list with several should be written in ascending
    // order.
    for (const ExitHelp& exit : extra)
        page.Item(std::to_string(exit.code), exit.meaning);
}

// A command's synopsis, description and options, under the headings the page gives them.
void AppendCommand(CManPage& page, const CommandHelp& command, const char* optionsTitle, bool subsections)
{
    // Each form of a command gets a line of its own. Joined into a paragraph, the three forms of
    // dump would run together and could no longer be told apart.
    for (const char* line : command.synopsis)
        page.Line(SynopsisLine(line));
    // One call for each element keeps the paragraph breaks of the table, such as the separate
    // explanation of PATH.
    for (const char* paragraph : command.description)
        page.Paragraph(paragraph);
    // Leaving here keeps a title without items off the page for commands such as settings or
    // convert. Anything added after this point is therefore not written for a command that has no
    // options.
    if (command.options.empty())
        return;
    // Within the manual of the whole tool the command already sits in a subsection of COMMANDS.
    // Its options title is then only a paragraph, since a section heading would end COMMANDS in
    // the middle of the list and leave the following commands under the wrong heading.
    if (subsections)
        page.Paragraph(optionsTitle);
    else
        page.Section(optionsTitle);
    // Options keep the order of the table, which groups related ones, as import does with its
    // layer and process options, instead of sorting them by name.
    for (const OptionHelp& option : command.options)
        page.Item(Term(option), option.meaning);
}

} // namespace

// Gives code outside this unit the very table the pages are made from, by reference and read-only,
// so a list built from it cannot drift from the documented commands.
const std::vector<CommandHelp>& ToolCommands() { return Commands(); }

// The comparison is exact and looks at upper and lower case, so "dump" is found while "Dump" and
// "dum" are not. The result points into the static table: the caller must not delete it and may
// keep it as long as the program runs.
const CommandHelp* FindToolCommand(const std::string& name)
{
    // The loop variable has to be a reference. With a copy, the address returned below would
    // belong to a local object that is gone when the function ends.
    for (const CommandHelp& command : Commands())
        if (name == command.name)
            return &command;
    // Null means that no command has this name, an empty name included. CommandManPage takes a
    // reference, so the caller has to test for null before it dereferences the result.
    return nullptr;
}

// Fills a complete page from one table entry, with options under a section of their own, as the
// command is the only subject here. The entry is read during the call, and a change of its texts
// in the table needs no change here.
CManPage CommandManPage(const CommandHelp& command)
{
    // The two words of the title, such as "tarnex-tool nest", keep the command's page distinct
    // from the page of the tool, which is titled with the program's name alone.
    CManPage page(std::string("tarnex-tool ") + command.name, command.summary);
    page.Section("SYNOPSIS");
    // All forms are listed here, unlike the short list of the tool's page, which shows just the
    // first form of each command.
    for (const char* line : command.synopsis)
        page.Line(SynopsisLine(line));
    page.Section("DESCRIPTION");
    for (const char* paragraph : command.description)
        page.Paragraph(paragraph);
    // The heading is written only when items follow, so reverse, for example, goes straight from
    // DESCRIPTION to EXIT STATUS.
    if (!command.options.empty()) {
        page.Section("OPTIONS");
        for (const OptionHelp& option : command.options)
            page.Item(Term(option), option.meaning);
    }
    page.Section("EXIT STATUS");
    // The entry's own codes follow the common ones: the page of nest lists 0, 1, 2 and then 3,
    // while that of dump ends with 2.
    AppendExits(page, command.exits);
    return page;
}

// One function serves two lengths of the same page. With everyCommand false, COMMANDS holds one
// item for each command; with true, it holds each command's synopses, description and options. The
// sections before and after COMMANDS are the same in both, so a change to them reaches both pages.
CManPage ToolManPage(bool everyCommand)
{
    CManPage page("tarnex-tool", "the files, parts, drawings, nests and NC programs of Tarnex without a window");
    page.Section("SYNOPSIS");
    // These three forms belong to the tool as a whole and are written here by hand, since the
    // table holds only what follows the program's name for one command.
    page.Line("tarnex-tool COMMAND [ARGUMENT...]");
    page.Line("tarnex-tool COMMAND --help");
    page.Line("tarnex-tool --help");
    page.Section("DESCRIPTION");
    page.Paragraph("tarnex-tool reads and writes the files of Tarnex as the desktop program does: it dumps and "
                   "converts them, gives parts their cutting technology, imports drawings, nests jobs with the "
                   "nesting engine, writes NC programs, plots and times them, and writes the production reports. "
                   "Every command works with the user's settings as \"tarnex-tool settings\" shows them.");
    // Sets the unit for the whole page. A command that works in something else has to say so in
    // its own texts, as process-blocks does for --metric and export for --mm.
    page.Paragraph("Lengths are in inches unless a command says otherwise.");
    page.Section("COMMANDS");
    // Follows the order of the table, so a new command appears in the place where its entry was
    // put.
    for (const CommandHelp& command : Commands()) {
        // The short list shows the first synopsis and the summary, so dump appears once as "dump
        // FILE" without its engine and job forms. The most common form should therefore stand
        // first in an entry. The program's name is left out here, because SynopsisLine is not
        // used.
        if (!everyCommand) {
            page.Item(command.synopsis.front(), command.summary);
            continue;
        }
        // The subsection must be opened before AppendCommand runs, as that function writes no
        // heading with the command's name and its lines would otherwise land under the previous
        // command.
        page.Subsection(command.name);
        AppendCommand(page, command, "Options:", true);
    }
    // The long form has already printed the options of every command, so the pointer to --help is
    // given only with the short list.
    if (!everyCommand)
        page.Paragraph("\"tarnex-tool COMMAND --help\" prints a command's options.");
    page.Section("EXIT STATUS");
    // This page speaks for all commands at once, so the meaning of 3 names the command it belongs
    // to. The text is separate from the exits in the table: a code added to an entry shows up on
    // that command's page by itself but has to be added here by hand.
    AppendExits(page, {{3, "nest: the run was stopped or nothing was nested"}});
    page.Section("ENVIRONMENT");
    // The environment variables are described only on the tool's page. CommandManPage has no such
    // section, so a variable that matters to a single command should also be mentioned in that
    // command's description.
    page.Item("TARNEX_FONTS", "the folder of the stroke fonts for etched text (default: the program's own)");
    page.Item("XDG_CONFIG_HOME", "the folder of the user's settings, tarnex/settings.ini (default: ~/.config)");
    page.Item("XDG_CONFIG_DIRS",
              "its first folder holds the system's defaults, tarnex/settings.ini (default: /etc/xdg)");
    page.Section("SEE ALSO");
    page.Paragraph("tarnex(1), tarnex-nest(1), and the user guide behind the program's Help menu.");
    return page;
}

// Returns the text and prints nothing, which leaves the choice of the stream to the caller. Each
// line ends with a newline, the last one included, so it can be written out as it is.
std::string ToolUsage()
{
    std::string out;
    // The test for an empty string spans both loops, so only the very first line starts with
    // "usage: ". Later lines start with seven blanks, the width of that word with its colon and
    // blank, and all the synopses line up in one column.
    for (const CommandHelp& command : Commands())
        for (const char* line : command.synopsis)
            out += (out.empty() ? "usage: " : "       ") + SynopsisLine(line) + "\n";
    // Added after the loops, because text put into the string earlier would make it non-empty and
    // the first synopsis would lose its "usage: ".
    out += "\"tarnex-tool COMMAND --help\" prints a command's options.\n";
    return out;
}

} // namespace tarnex::tool
