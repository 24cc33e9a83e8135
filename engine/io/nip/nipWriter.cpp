/*
 * Writes a job's typed sections as indented keyword text, where a group is "(NAME", its entries
 * and a closing ")". The path is open, then the section writers, then close, whose result tells of
 * failed writes. Entries go out through line, mostly by way of text, integer or real, which leave
 * out a field holding its unset marker, "$" or -9999. Two members are shared state: wrote_, by
 * which keep gives an otherwise empty group one entry, and closer_, which some groups change for
 * their entries and put back before their footer. A null section writes nothing.
 */
#include "engine/io/nip/nipWriter.h"

#include "engine/io/nip/nipFields.h"

namespace zorafit {

namespace {

// The marker must match exactly: an empty string counts as set and is written as a key without a
// value.
bool isSet(const std::string& value) { return value != "$"; }
bool isSet(int value) { return value != -9999; }
bool isSet(double value) { return value != -9999.0; }

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Joins the angles with commas and no blanks, so three angles give two commas. A count of 0 gives
// an empty text, which part avoids by testing the count first. The count must not exceed what
// angles holds.
std::string angleText(const nipAngleList& list)
{
    std::string out;
    for (int i = 0; i < list.count; ++i) out += (i ? "," : "") + nipRealText(list.angles[i]);
    return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Separators: that many tabs, "+" adding one blank after them.
constexpr std::string_view T1 = "\t", T2 = "\t\t", T3 = "\t\t\t", T4 = "\t\t\t\t", T5 = "\t\t\t\t\t";
// Tabs and blanks between key and value are layout: when the text is split again, the key ends at
// the first blank and the value loses its tabs and its outer spaces.
constexpr std::string_view T1s = "\t ", T2s = "\t\t ", T3s = "\t\t\t ";

} // namespace

// Binary mode keeps the line ends as plain line feeds on Windows too. Truncation drops the old
// content right here, before a section has been written.
bool NipWriter::open(const std::string& path)
{
    if (path.empty()) return false;
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return out_.is_open();
}

// A stream's fail state stays set once a write has failed, so testing it after the close, which
// flushes the rest, also reports an error from an earlier section. The section writers return
// nothing, so this is where a caller learns of it. Without an open file the answer is false.
bool NipWriter::close()
{
    if (!out_.is_open()) return false;
    out_.close();
    return !out_.fail();
}

// Clearing wrote_ makes keep judge the group opened last. Lines an outer group wrote before a
// nested header no longer count for it.
void NipWriter::header(int tabs, std::string_view name)
{
    out_ << std::string(static_cast<std::size_t>(tabs), '\t') << '(' << name << '\n';
    wrote_ = false;
}

// Belongs just before the footer. When nothing was written since the last header it writes the
// entry whatever the value is, so a FLATEND group with nothing set still holds FIT with "$".
void NipWriter::keep(int tabs, std::string_view key, std::string_view separator, const std::string& value)
{
    if (!wrote_) line(tabs, key, separator, value);
}

void NipWriter::footer(int tabs) { out_ << std::string(static_cast<std::size_t>(tabs), '\t') << ")\n"; }

// Does not ask whether the value is set, so a direct call can put the unset marker into the file.
// The entry ends in closer_, ")" or " )"; both read back as the same value because outer spaces
// are trimmed.
void NipWriter::line(int tabs, std::string_view key, std::string_view separator, const std::string& value)
{
    out_ << std::string(static_cast<std::size_t>(tabs), '\t') << '(' << key << separator << value << closer_ << '\n';
    wrote_ = true;
}

void NipWriter::text(int tabs, std::string_view key, std::string_view separator, const std::string& value)
{
    if (isSet(value)) line(tabs, key, separator, value);
}

void NipWriter::integer(int tabs, std::string_view key, std::string_view separator, int value)
{
    if (isSet(value)) line(tabs, key, separator, std::to_string(value));
}

void NipWriter::real(int tabs, std::string_view key, std::string_view separator, double value)
{
    if (isSet(value)) line(tabs, key, separator, nipRealText(value));
}

void NipWriter::writeSettings(const NipSettingsSection* s)
{
    if (!s) return;
    header(1, "SETTINGS");
    text(2, "NEST_TYPE", T1, s->nestType);
    text(2, "LANGUAGE", T1, s->language);
    if (const NipDirSection* d = s->directories.get()) {
        header(2, "DIRECTORIES");
        text(3, "DATA", T2, d->data);
        text(3, "OUTPUT", T2, d->output);
        text(3, "TEMPORARY", T1, d->temporary);
        keep(3, "DATA", T2, d->data);
        footer(2);
    }
    if (const NipFileSection* f = s->files.get()) {
        header(2, "FILES");
        // This nested group leaves wrote_ set, since its own keep made sure of an entry. FILES
        // with an OUTPUT group therefore gets no forced MESSAGE line.
        if (const NipOutputSection* o = f->output.get()) {
            header(3, "OUTPUT");
            text(4, "FORMAT", T1, o->format);
            text(4, "RESULT", T1, o->result);
            text(4, "ERROR", T1, o->error);
            keep(4, "FORMAT", T1, o->format);
            footer(3);
        }
        text(3, "MESSAGE", T1, f->message);
        keep(3, "MESSAGE", T1, f->message);
        footer(2);
    }
    footer(1);
}

void NipWriter::writeParameters(const NipParametersSection* p)
{
    if (!p) return;
    header(1, "PARAMETERS");
    real(2, "RESOLUTION", T5, p->resolution);
    real(2, "DEFAULT_CUTTER_DIAMETER", T1, p->defaultCutterDiameter);
    integer(2, "PART_DIST_TYPE", T4, p->partDistType);
    real(2, "CLEARANCE", T5, p->clearance);
    text(2, "SEQUENCE", T5, p->sequence);
    text(2, "FILL_LAST_SHEET", T3, p->fillLastSheet);
    text(2, "NEST_FILLER_WITH_MAIN", T3, p->nestFillerWithMain);
    text(2, "NEST_CLUSTERS_FIRST", T3, p->nestClustersFirst);
    text(2, "FIT_PART_IN_PART", T3, p->fitPartInPart);
    // Unlike its neighbours this key is written whatever it holds, the unset marker included.
    line(2, "NEST_PARTS_ALONG_SHEET_WIDTH", T3, p->nestPartsAlongSheetWidth);
    text(2, "EXACT_NESTING", T4, p->exactNesting);
    text(2, "ACCU_NESTING", T4, p->accuNesting);
    text(2, "VORTAX_EL", T4, p->vortaxEl);
    real(2, "CONNECTING_DISTANCE", T2, p->connectingDistance);
    real(2, "CLUSTER_CUTOFF_UTIL", T2, p->clusterCutoffUtil);
    // The sub-group writers return on null, so a group the job does not have needs no test here.
    writeFlatEnd(p->flatEnd.get());
    text(2, "MATERIAL", T5, p->material);
    real(2, "MIN_COMMON_EDGE_LEN", T2, p->minCommonEdgeLen);
    real(2, "COMMON_EDGE_PROXIMITY", T2, p->commonEdgeProximity);
    real(2, "COMMON_EDGE_PROX_ANGLE", T2, p->commonEdgeProxAngle);
    writeOptimizer(p->optimizer.get());
    writeMasterPlate(p->masterPlate.get());
    writeShearParams(p->shearParams.get());
    writeStripParams(p->stripParams.get());
    writeParallelogramParams(p->prlgmParams.get());
    writeCuttingSequence(p->cutSeqParams.get());
    writeCutterPath(p->cutterPathParams.get());
    text(2, "GUILLOTIN_CUT", T4, p->guillotinCut);
    // The switch is compared as exact text: "YES" gives the group its IF_ name, while "NO", "$"
    // and "yes" give the plain one.
    writeGuillotinCut(p->guillotinParams.get(), p->guillotinCut == "YES");
    text(2, "PREF_HOLE_FILL", T4, p->prefHoleFill);
    text(2, "PREF_ISLE_FILL", T4, p->prefIsleFill);
    text(2, "NEST_FILLERS_UPTO_NESTED_HT", T4, p->nestFillersUptoNestedHt);
    // Any value the file gave, not only YES: a NO read back must stay a NO.
    text(2, "NEST_FILLERS_UPTO_NESTED_HT_ONLY_FOR_LAST_SHEET", T4, p->nestFillersUptoNestedHtOnlyForLastSheet);
    integer(2, "NEST_QUALITY_TYPES", T3, p->nestQualityTypes);
    text(2, "WITH_BEST_NESTING_DIRECTION", T2, p->withBestNestingDirection);
    text(2, "IF_SINGLE_PART_GRID", T3, p->ifSinglePartGrid);
    integer(2, "TURBO_MODE_TYPE", T3, p->turboModeType);
    // Fields the job's application uses, written when they differ from their start values.
    const NipParametersSection initial;
    // The comparison is with a freshly built section and not with the marker, so a start value
    // changed in the section type is followed here without an edit. A job that sets exactly the
    // start value gets no line.
    if (p->grpMaxElmtSize != initial.grpMaxElmtSize)
        line(2, "GRP_MAX_ELMT_SIZE", T3, std::to_string(p->grpMaxElmtSize));
    if (p->totPartListSize != initial.totPartListSize)
        line(2, "TOT_PART_LIST_SIZE", T3, std::to_string(p->totPartListSize));
    if (p->comnedgeIgnoreLeadEnts != initial.comnedgeIgnoreLeadEnts)
        line(2, "COMNEDGE_IGNORE_LEAD_ENTS", T2, p->comnedgeIgnoreLeadEnts);
    text(2, "PROGRESS_CB_TYPE", T3, p->progressCbType);
    integer(2, "ACTION_TYPE", T4, p->actionType);
    integer(2, "ORIENTATION_ID", T4, p->orientationId);
    text(2, "LAST_SHT_DIRN", T4, p->lastShtDirn);
    footer(1);
}

void NipWriter::writeFlatEnd(const NipFlatEndSection* g)
{
    if (!g) return;
    header(2, "FLATEND");
    text(3, "FIT", T2, g->fit);
    real(3, "FRACTION", T1, g->fraction);
    keep(3, "FIT", T2, g->fit);
    footer(2);
}

void NipWriter::writeOptimizer(const NipOptimizerParamsSection* g)
{
    if (!g) return;
    header(2, "OPTIMIZER");
    integer(3, "OPTIMIZER_MAXTRIALS", T2, g->maxTrials);
    real(3, "OPTIMIZER_MINIMPROVEMENT", T1, g->minImprovement);
    real(3, "OPTIMIZER_MAXTIME", T2, g->maxTime);
    const auto isFlag = [](int value) { return value == 0 || value == 1; };
    // The three length keys form a chain. With 1 and 1 all three are written; with 1 and 0 the
    // length is left out; with a first value of -9999 none is written, even if the second is 1.
    // The deeper tabs show the chain, but the lines remain entries of the OPTIMIZER group.
    if (isFlag(g->nestedLenAsTrialSel)) {
        line(3, "OPTIMIZER_NESTED_LEN_AS_TRIAL_SEL", T2, std::to_string(g->nestedLenAsTrialSel));
        if (isFlag(g->ifUserDefinedLen)) {
            line(4, "OPTIMIZER_IF_USER_DEFINED_LEN", T2, std::to_string(g->ifUserDefinedLen));
            if (g->ifUserDefinedLen == 1) line(5, "OPTIMIZER_USER_DEFINED_LEN", T2, nipRealText(g->userDefinedLen));
        }
    }
    integer(3, "OPTIMIZER_ENABLE", T2, g->enable);
    integer(3, "OPTIMIZER_CLUSTER", T2, g->cluster);
    integer(3, "OPTIMIZER_VERSION", T2, g->version);
    integer(3, "OPTIMIZER_CONTINUE", T2, g->continueRun);
    integer(3, "OPTIMIZER_GRIDOPT", T2, g->gridOpt);
    integer(3, "OPTIMIZER_COGOPT", T2, g->cogOpt);
    integer(3, "OPTIMIZER_BASEOPT", T2, g->baseOpt);
    integer(3, "OPTIMIZER_AUTO_MODE", T2, g->autoMode);
    // With a value other than 90 neither the key nor its height is written. At 90 the height goes
    // out without a test for being unset.
    if (g->bkTrack == 90) {
        line(3, "OPTIMIZER_BKTRACK", T2, "90");
        line(4, "OPTIMIZER_BKTRACK_HT", T2, nipRealText(g->bkTrackHt));
    }
    integer(3, "OPTIMIZER_TRIALSET_PPR", T2, g->trialSetPpr);
    integer(3, "OPTIMIZER_TRIALSET_SPR", T2, g->trialSetSpr);
    const int sets[] = {g->trialSet1, g->trialSet2, g->trialSet3, g->trialSet4, g->trialSet5,
                        g->trialSet6, g->trialSet7, g->trialSet8, g->trialSet9};
    // The index starts at 0 and the keys at 1, so trialSet1 goes out as OPTIMIZER_TRIALSET_1. The
    // bound must match the length of sets.
    for (int i = 0; i < 9; ++i) integer(3, "OPTIMIZER_TRIALSET_" + std::to_string(i + 1), T2, sets[i]);
    integer(3, "IF_ENABLE_UDT", T2, g->ifEnableUdt);
    text(3, "UDT_FILE_NAME", T2, g->udtFileName);
    footer(2);
}

void NipWriter::writeMasterPlate(const NipMasterPlateParamsSection* g)
{
    if (!g) return;
    header(2, "MASTER_PLATE");
    // closer_ outlives this call, so it has to be put back before the method ends or the entries
    // of later groups would get the blank too. A return added in between would skip that.
    closer_ = " )";
    text(3, "GENERATE", T2, g->generate);
    text(3, "SINGLE", T3, g->single);
    real(3, "EXPECTED_UTIL", T1, g->expectedUtil);
    text(3, "OPT_UTIL", T2, g->optUtil);
    text(3, "HONOR_PRIO", T2, g->honorPrio);
    keep(3, "GENERATE", T2, g->generate);
    closer_ = ")";
    footer(2);
}

void NipWriter::writeShearParams(const NipShearParamsSection* g)
{
    if (!g) return;
    header(2, "SHEAR_PARAMS");
    closer_ = " )";
    real(3, "SHEAR_LENGTH", T3, g->shearLength);
    real(3, "SHEAR_WIDTH", T3, g->shearWidth);
    real(3, "TRIM_WIDTH", T5, g->trimWidth);
    text(3, "SHEAR_OPTIMIZATION", T2, g->shearOptimization);
    text(3, "SHEAR_ACCURACY", T3, g->shearAccuracy);
    keep(3, "SHEAR_OPTIMIZATION", T2, g->shearOptimization);
    closer_ = ")";
    footer(2);
}

// The method decides which keys appear. METHOD4 adds the axis and the row count to ROTATION_ANGLE,
// METHOD3 has two increments in its place, and other methods, an unset one included, have the
// angle without these extras. No keep is needed: METHOD3 writes its STRIP_METHOD line, and the
// rest write ROTATION_ANGLE without a test.
void NipWriter::writeStripParams(const NipStripParamsSection* g)
{
    if (!g) return;
    header(2, "STRIP_PARAMS");
    text(3, "STRIP_PARTNAME", T3, g->partName);
    text(3, "STRIP_METHOD", T3, g->method);
    real(3, "SEPARATION_DISTANCE", T1, g->separationDistance);
    if (g->method == "METHOD4") {
        text(3, "PRIMARY_AXIS", T1, g->primaryAxis);
        integer(3, "NUM_ROWS", T1, g->numRows);
    }
    if (g->method != "METHOD3") line(3, "ROTATION_ANGLE", T2, nipRealText(g->rotationAngle));
    text(3, "IF_MIRROR", T4, g->ifMirror);
    if (g->method == "METHOD3") {
        real(3, "ORIENTN_ANGLE_INCR", T1, g->orientnAngleIncr);
        real(3, "ROTATION_ANGLE_INCR", T1, g->rotationAngleIncr);
    }
    footer(2);
}

void NipWriter::writeParallelogramParams(const NipPrlgmParamsSection* g)
{
    if (!g) return;
    header(2, "PARALLELOGRAM_PARAMS");
    text(3, "PRLGM_PART_NAME", T3, g->partName);
    real(3, "PRLGM_SEP_DIST", T1, g->sepDist);
    integer(3, "PRLGM_NUM_ROWS", T1, g->numRows);
    keep(3, "PRLGM_PART_NAME", T3, g->partName);
    footer(2);
}

void NipWriter::writeCuttingSequence(const NipCutSeqParamsSection* g)
{
    if (!g) return;
    header(2, "CUTTING_SEQUENCE");
    closer_ = " )";
    // Written without a test, so this group has an entry even with nothing else set and needs no
    // keep.
    line(3, "MAX_NEIGHBOR_DISTANCE", T1, nipRealText(g->maxNeighborDistance));
    text(3, "CUTTING_CORNER", T3s, g->cuttingCorner);
    text(3, "CUTTING_DIRECTION", T2s, g->cuttingDirection);
    text(3, "CUTTING_STYLE", T3s, g->cuttingStyle);
    text(3, "IF_AUTOCLAMPING", T2s, g->ifAutoclamping);
    text(3, "IF_GENERATE_CUT_SEQUENCE", T1, g->ifGenerateCutSequence);
    text(3, "IF_QUICK_SEQ_GEN", T1s, g->ifQuickSeqGen);
    // Used by the sequencing, written when they differ from their start values.
    const NipCutSeqParamsSection initial;
    if (g->thermalDistance != initial.thermalDistance)
        line(3, "THERMAL_DISTANCE", T2s, nipRealText(g->thermalDistance));
    if (g->ifSeqByLeadents != initial.ifSeqByLeadents) line(3, "IF_SEQ_BY_LEADENTS", T1s, g->ifSeqByLeadents);
    closer_ = ")";
    footer(2);
}

void NipWriter::writeCutterPath(const NipCutterPathParamsSection* g)
{
    if (!g) return;
    header(2, "CUTTER_PATH");
    closer_ = " )";
    line(3, "START_TOOL_ANG", T3s, nipRealText(g->startToolAng));
    line(3, "START_TOOL_X", T2s, nipRealText(g->startToolX));
    line(3, "START_TOOL_Y", T3s, nipRealText(g->startToolY));
    line(3, "MAX_TOOL_TWIST_ANG", T2s, nipRealText(g->maxToolTwistAng));
    line(3, "TIME_PAUSE_POINT", T2s, nipRealText(g->timePausePoint));
    text(3, "IF_GENERATE_CUTTER_PATH", T1, g->ifGenerateCutterPath);
    closer_ = ")";
    footer(2);
}

void NipWriter::writeGuillotinCut(const NipGuillotinParamsSection* g, bool switchedOn)
{
    if (!g) return;
    // Read back, the IF_ name sets GUILLOTIN_CUT to YES, which would undo a NO written above.
    header(2, switchedOn ? "IF_GUILLOTIN_CUT" : "GUILLOTIN_CUT");
    real(3, "GUILLOTIN_CUT_MIN_PHY_DIST", T1, g->minPhyDist);
    real(3, "GUILLOTIN_CUT_SMALL_PART_DIST", T1, g->smallPartDist);
    real(3, "GUILLOTIN_CUT_DISTANCE_RATIO", T1, g->distanceRatio);
    // With the three distances unset, this entry carries the unset number itself.
    keep(3, "GUILLOTIN_CUT_MIN_PHY_DIST", T1, nipRealText(g->minPhyDist));
    footer(2);
}

void NipWriter::writePartList(const NipPartListSection* list)
{
    // An empty list writes no group at all. Null entries are skipped one by one below, so a list
    // holding nothing else still gives a PARTLIST header and footer.
    if (!list || list->parts.empty()) return;
    header(1, "PARTLIST");
    for (const auto& p : list->parts)
        if (p) part(*p);
    footer(1);
}

void NipWriter::part(const NipPartSection& p)
{
    // from0 takes a negative number as missing, and above0 takes 0 as missing too: MINIMUM 0 is
    // written, MAXIMUM 0 is not. Keys sent through integer differ again, as a PRIORITY of -5 is
    // written and -9999 is not.
    const auto from0 = [&](int tabs, std::string_view key, std::string_view separator, int value) {
        if (value >= 0) line(tabs, key, separator, std::to_string(value));
    };
    const auto above0 = [&](int tabs, std::string_view key, std::string_view separator, int value) {
        if (value > 0) line(tabs, key, separator, std::to_string(value));
    };
    header(2, "PART");
    text(3, "NAME", T4, p.name);
    // A MINIMUM of 0 is a count the file gave; left out it would read back as none.
    from0(3, "MINIMUM", T3, p.minimum);
    above0(3, "MAXIMUM", T3, p.maximum);
    from0(3, "PROFILE_TYPE", T3, p.profileType);
    text(3, "IF_MIRROR", T3, p.ifMirror);
    above0(3, "MIRROR_TYPE", T3, p.mirrorType);
    from0(3, "GROUP", T4, p.group);
    text(3, "GRAIN", T4, p.grain);
    text(3, "ROTATION_ANGLE_METHOD", T2, p.rotationAngleMethod);
    real(3, "STEP_ANGLE", T3, p.stepAngle);
    if (p.angleList.count > 0) line(3, "ANGLE_LIST", T3, angleText(p.angleList));
    integer(3, "PART_NATURAL_AXIS", T3, p.partNaturalAxis);
    above0(3, "FIT_TYPE", T3, p.fitType);
    // Written for 1 alone, so 0 and unset look the same in the file.
    if (p.avoidNestInPartHole == 1) line(2, "AVOID_NEST_IN_PART_HOLE", T1, "1");
    integer(3, "PRIORITY", T3, p.priority);
    integer(3, "IF_NEW_PART_DIA", T3, p.ifNewPartDia);
    real(3, "PART_CUTTER_DIA", T3, p.partCutterDia);
    text(3, "MATRIX_ELEMENT", T2, p.matrixElement);
    from0(3, "MATRIX_LENGTH", T2, p.matrixLength);
    from0(3, "MATRIX_HEIGHT", T2, p.matrixHeight);
    if (const NipClusterSection* c = p.cluster.get()) {
        header(3, "CLUSTER");
        from0(4, "TYPE", T3, c->type);
        from0(4, "COMMON_TOOL", T2, c->commonTool);
        from0(4, "IF_COMMON_EDGE_PREFER", T1, c->ifCommonEdgePrefer);
        from0(4, "IF_NOT_DISINTEGRATE", T1, c->ifNotDisintegrate);
        // When the four numbers are all negative, TYPE goes out with its negative value so that
        // the group has an entry.
        keep(4, "TYPE", T3, std::to_string(c->type));
        footer(3);
    }
    from0(3, "COMMON_TOOL", T3, p.commonTool);
    text(3, "SHAPE", T4, p.shape);
    real(3, "LENGTH", T4, p.length);
    real(3, "WIDTH", T4, p.width);
    integer(3, "ADV_FIT_OPT_TYPE", T4, p.advFitOptType);
    real(3, "OFF_DIST_LEADINS", T4, p.offDistLeadins);
    text(3, "ENABLE_PART_CACHING", T2, p.enablePartCaching);
    integer(3, "FIT_OPTIMIZER", T4, p.fitOptimizer);
    footer(2);
}

void NipWriter::writeSheetList(const NipSheetListSection* list)
{
    if (!list || list->sheets.empty()) return;
    header(1, "SHEETLIST");
    for (const auto& s : list->sheets)
        if (s) sheet(*s);
    footer(1);
}

void NipWriter::sheet(const NipSheetSection& s)
{
    header(2, "SHEET");
    text(3, "NAME", T2, s.name);
    integer(3, "QUANTITY", T1, s.quantity);
    text(3, "SHAPE", T2, s.shape);
    // Flag 1 with widths writes the group and the flag, flag 1 without widths writes neither, and
    // another flag value writes the flag alone, even if widths are present. A flag of -9999
    // belongs to the last case and is written too.
    const bool collarGroup = s.ifNonuniformCollar == 1 && s.collarParams;
    if (collarGroup) writeCollarParams(s.collarParams.get());
    // The flag stands beside its group too: without it the widths read back would go unused.
    if (s.ifNonuniformCollar != 1 || collarGroup)
        line(3, "IF_NONUNIFORM_COLLAR", T2, std::to_string(s.ifNonuniformCollar));
    real(3, "COLLAR", T2, s.collar);
    real(3, "LENGTH", T2, s.length);
    real(3, "WIDTH", T2, s.width);
    text(3, "DIRECTION", T1, s.direction);
    text(3, "CORNER", T2, s.corner);
    integer(3, "MULTI_CRN_TYPE", T2, s.multiCrnType);
    text(3, "GRAIN", T2, s.grain);
    // Four equal bounds count as no area, so four zeros or four unset markers write nothing. One
    // differing bound is enough: 0, 10, 0, 0 is written, and so is 5, 5, 0, 10.
    if (const NipLocalAreaSection* l = s.localArea.get())
        if (!(l->xMin == l->xMax && l->xMax == l->yMin && l->yMin == l->yMax)) writeLocalArea(l);
    writeMultiTorch(s.multiTorch.get());
    writeSheetShearParams(s.shearParams.get());
    footer(2);
}

void NipWriter::writeCollarParams(const NipSheetCollarParamsSection* g)
{
    if (!g) return;
    header(3, "NONUNIFORM_COLLAR");
    line(4, "COLLAR_LEFT", T1, nipRealText(g->left));
    line(4, "COLLAR_RIGHT", T1, nipRealText(g->right));
    line(4, "COLLAR_TOP", T1, nipRealText(g->top));
    line(4, "COLLAR_BOTTOM", T1, nipRealText(g->bottom));
    footer(3);
}

void NipWriter::writeLocalArea(const NipLocalAreaSection* g)
{
    if (!g) return;
    header(3, "LOCAL");
    line(4, "XMIN", T1, nipRealText(g->xMin));
    line(4, "XMAX", T1, nipRealText(g->xMax));
    line(4, "YMIN", T1, nipRealText(g->yMin));
    line(4, "YMAX", T1, nipRealText(g->yMax));
    text(4, "IF_PREFER_LOCAL_AREA", T1, g->ifPreferLocalArea);
    footer(3);
}

void NipWriter::writeMultiTorch(const NipMultiTorchSection* g)
{
    if (!g) return;
    header(3, "MULTI_TORCH");
    integer(4, "MAXIMUM_TORCHES", T2, g->maximumTorches);
    real(4, "MINIMUM_DISTANCE", T2, g->minimumDistance);
    real(4, "CUTOFF_UTIL", T3, g->cutoffUtil);
    real(4, "TORCH_ROUND_OFF_FACTOR", T2, g->torchRoundOffFactor);
    text(4, "MULTI_TORCH_METHOD", T2, g->multiTorchMethod);
    text(4, "ALL_SINGLE_TORCH_LAST", T2, g->allSingleTorchLast);
    text(4, "IF_OPTIMIZE", T3, g->ifOptimize);
    integer(4, "MAX_TORCH_CHANGES", T2, g->maxTorchChanges);
    text(4, "IF_MIRROR_MT", T3, g->ifMirrorMt);
    text(4, "IF_CONST_TORCH_DIST", T2, g->ifConstTorchDist);
    text(4, "IF_SINGLE_TORCH_MIRROR_MT", T1, g->ifSingleTorchMirrorMt);
    // This key and the next are written without a test, so the group has at least two entries and
    // needs no keep.
    line(4, "COMPACT", T1, g->compact);
    line(4, "TORCH_CONSTRAINTS", T1, g->torchConstraints);
    text(4, "RAIL_DIRECTION", T1, g->railDirection);
    footer(3);
}

void NipWriter::writeSheetShearParams(const NipSheetShearParamsSection* g)
{
    if (!g) return;
    header(3, "SHEET_SHEAR_PARAMS");
    const std::pair<const char*, double> trims[] = {{"SHEAR_TRIM_LEFT", g->left},
                                                    {"SHEAR_TRIM_RIGHT", g->right},
                                                    {"SHEAR_TRIM_TOP", g->top},
                                                    {"SHEAR_TRIM_BOTTOM", g->bottom}};
    // Here 0 counts as missing and the unset marker does not, so a trim of -9999 would be written.
    // With all four at 0 the loop writes nothing and keep puts down SHEAR_TRIM_LEFT with its 0.
    for (const auto& [key, value] : trims)
        if (value != 0.0) line(4, key, T1, nipRealText(value));
    keep(4, "SHEAR_TRIM_LEFT", T1, nipRealText(g->left));
    footer(3);
}

} // namespace zorafit
