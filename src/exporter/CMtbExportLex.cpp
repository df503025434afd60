/*
 * Turns a template file into export text in two passes: precompilation builds a tree of nodes from
 * the tags, and rendering walks that tree and asks back here for values, loop arrays and
 * conditions. InitSystemParams has to run before Export, because the tag types it registers are
 * what ReadTagType looks up; InitTopLevelArrays supplies the arrays that names can start from.
 * Blocks are handled as views into the file's lines, and a per-file index of tags lets the search
 * for a block's end jump over lines. InsertEscapeSequences works afterwards on the finished output
 * lines.
 */
#include "exporter/CMtbExportLex.h"

#include <algorithm>
#include <array>
#include <limits>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlg.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/files/FilePaths.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/texts/BoundedReplacement.h"
#include "core/texts/StringTable.h"
#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/GlobalMetabase.h"
#include "exporter/CMtbExpLexNode.h"
#include "exporter/ModuleNames.h"
#include "model/CQZMetabase.h"
#include "model/TagArray.h"
#include "tasks/COutputASCII.h"

namespace zelkor {

namespace {

struct TagTypeName {
  std::string_view name;
  int32_t number;
};

constexpr std::array<TagTypeName, 7> kTagTypes{{
    {"System", CMtbExportLex::System},
    {"MB", CMtbExportLex::MB},
    {"Loop", CMtbExportLex::Loop},
    {"EndLoop", CMtbExportLex::EndLoop},
    {"IFF", CMtbExportLex::IFF},
    {"EndIFF", CMtbExportLex::EndIFF},
    {"Include", CMtbExportLex::Include},
}};

constexpr uint32_t kProgramVersionText = 29955;
constexpr uint32_t kReleaseDateText = 29956;
constexpr int32_t kTemplateReadAttempts = 10;
constexpr uint32_t kTemplateReadPauseMs = 5;
// An alias file is a short list of pairs; one past this size is refused
// rather than read, as a template file is.
constexpr size_t kMaxAliasFileBytes = CMtbTemplateIncludeArray::kMaxTemplateFileBytes;
constexpr std::string_view kUnknownSystemParameter = "Unknown system parameter";

// The next field of a tag body. An extracted body holds no start marker, so
// reading it never fails.
std::string NextField(std::string_view body, size_t& bodyPosition) {
  std::string field;
  (void)CMtbExportLex::ReadTagField(field, body, bodyPosition); // never fails on an extracted body
  return field;
}

// Null is allowed, since steps exist only when a progress display is set.
void StepIt(CGenerovaniInfoDlgObal* step) {
  if (step != nullptr)
    step->StepIt();
}

template <class Node, class... Args>
Node& Attach(CMtbExportLex& engine, CMtbExpLexNode& parent, Args&&... args) {
  // The returned reference stays good while more children are added, because the parent's list
  // holds pointers and the node itself does not move.
  return CMtbExpLexNode::AttachToParent(std::make_unique<Node>(engine, &parent, std::forward<Args>(args)...));
}

// Names compared as EqualsNoCase compares them: byte length first.
struct NoCaseLess {
  // Shorter names sort first whatever their letters, so "b" comes before "aa", and names that
  // differ only in case share one entry.
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() != b.size() ? a.size() < b.size() : CompareNoCase(a, b) < 0;
  }
};

std::string_view PieceFrom(std::string_view text, size_t position) {
  // The clamp matters because ExtractTag leaves the position beyond the end of a line that closed
  // its own tag, and substr throws for such a position.
  return text.substr(std::min(position, text.size()));
}

} // namespace

// One pass over a template file's lines for the block search: its lines
// that are not comment lines, and where their tags start, in file order;
// for each end-tag name and for the tags that do not read, the numbers of
// those tags. A line's tags are listed up to its first unreadable one,
// where every search stops.
struct TemplateFileIndex {
  // Ordered by line and then by place in the line, the order in which FileIndex adds tags, so the
  // list can be searched by halving.
  struct Tag {
    size_t line;
    size_t start;
    bool operator<(const Tag& other) const {
      return line != other.line ? line < other.line : start < other.start;
    }
  };
  using TagNumbers = std::vector<size_t>;

  // The number of the first tag at or after the place.
  size_t FirstTagFrom(size_t line, size_t start) const {
    return static_cast<size_t>(std::lower_bound(tags.begin(), tags.end(), Tag{line, start}) - tags.begin());
  }
  // The first tag from the number on that ends a block of the type and
  // name or does not read; tags.size() when none.
  size_t NextStop(size_t from, std::string_view name, int32_t endType) const {
    // Tags are compared by number, which follows file order. With matching ends 4 and 9 and an
    // unreadable tag 6, a search from 5 stops at 6 and one from 7 stops at 9.
    size_t stop = tags.size();
    const auto& byName = endType == CMtbExportLex::EndLoop ? endLoops : endIffs;
    if (const auto ends = byName.find(std::string(name)); ends != byName.end())
      if (const auto end = std::lower_bound(ends->second.begin(), ends->second.end(), from); end != ends->second.end())
        stop = *end;
    if (const auto bad = std::lower_bound(unreadable.begin(), unreadable.end(), from); bad != unreadable.end())
      stop = std::min(stop, *bad);
    return stop;
  }

  // Both the source of the text and the key by which FileIndex finds this index again, so the
  // vector must outlive the index and keep its address.
  const std::vector<std::string>* lines = nullptr;
  // Ascending line numbers; TemplateLines views a block's whole lines as a range of this list.
  std::vector<size_t> kept;
  std::vector<Tag> tags;
  std::map<std::string, TagNumbers, NoCaseLess> endLoops;
  std::map<std::string, TagNumbers, NoCaseLess> endIffs;
  TagNumbers unreadable;
};

TemplateLines::TemplateLines(const TemplateFileIndex& file) : m_file(&file) {}

size_t TemplateLines::WholeLineCount() const {
  return m_whole ? m_file->lines->size() : m_keptEnd - m_keptBegin;
}

size_t TemplateLines::size() const { return WholeLineCount() + (m_hasFirst ? 1 : 0) + (m_hasLast ? 1 : 0); }

// Entries run in order: an optional piece after the opening tag, the whole lines, and an optional
// piece before the end tag. The index must be below size(), since anything past the whole lines is
// answered with the last piece.
std::string_view TemplateLines::operator[](size_t index) const {
  if (m_hasFirst && index == 0)
    return m_first;
  if (IsWholeLine(index))
    return (*m_file->lines)[FileLine(index)];
  return m_last;
}

bool TemplateLines::IsWholeLine(size_t index) const {
  const size_t first = m_hasFirst ? 1 : 0;
  return index >= first && index - first < WholeLineCount();
}

size_t TemplateLines::FileLine(size_t index) const {
  // With m_keptBegin 3 and a first piece present, entry 1 is kept[3]. Only valid for entries that
  // IsWholeLine accepts.
  return m_whole ? index : m_file->kept[m_keptBegin + index - (m_hasFirst ? 1 : 0)];
}

// Also covers the two pieces, which remember the file line they were cut from.
size_t TemplateLines::SourceLine(size_t index) const {
  if (m_hasFirst && index == 0)
    return m_firstLine;
  return IsWholeLine(index) ? FileLine(index) : m_lastLine;
}

// The reverse of FileLine. For a block view the line must be one of its kept whole lines,
// otherwise the result points at some other entry.
size_t TemplateLines::EntryOf(size_t fileLine) const {
  if (m_whole)
    return fileLine;
  const auto kept = std::lower_bound(m_file->kept.begin(), m_file->kept.end(), fileLine);
  return static_cast<size_t>(kept - m_file->kept.begin()) - m_keptBegin + (m_hasFirst ? 1 : 0);
}

size_t TemplateLines::LastWholeLine() const {
  const size_t count = WholeLineCount();
  // Without whole lines the answer is size(), which is no entry's index.
  return count == 0 ? size() : count - 1 + (m_hasFirst ? 1 : 0);
}

// Builds the view of a block's content from the entry and position behind its opening tag to the
// start of its end tag. No text is copied: the pieces point into the file's lines, which
// SkipToBlockStop relies on when it takes the distance between the two.
TemplateLines TemplateLines::Body(size_t open, size_t openPosition, bool openDropped, size_t close,
                                  size_t tagStart) const {
  TemplateLines body(*m_file);
  body.m_whole = false;
  const std::string_view closeLine = (*this)[close];
  // Opening and end tag share a line, so the content is one trimmed piece, or no entry at all when
  // only blanks lie between them.
  if (open == close) {
    body.m_first = TrimWhiteSpace(closeLine.substr(openPosition, tagStart - openPosition));
    body.m_firstLine = SourceLine(close);
    body.m_hasFirst = !body.m_first.empty();
    return body;
  }
  // The rest of an opening line that counts as a comment gives no entry.
  if (!openDropped) {
    body.m_first = TrimWhiteSpace(PieceFrom((*this)[open], openPosition));
    body.m_firstLine = SourceLine(open);
    body.m_hasFirst = !body.m_first.empty();
  }
  // The entries between are whole lines; a whole file's comment lines drop.
  if (m_whole) {
    const std::vector<size_t>& kept = m_file->kept;
    body.m_keptBegin = static_cast<size_t>(std::lower_bound(kept.begin(), kept.end(), open + 1) - kept.begin());
    body.m_keptEnd = static_cast<size_t>(std::lower_bound(kept.begin(), kept.end(), close) - kept.begin());
  } else {
    const size_t first = m_hasFirst ? 1 : 0;
    // Here entries already skip comment lines, so the range follows by arithmetic. If the opening
    // tag is in the first piece, open + 1 - first is 0 and the range starts at this view's own
    // first whole line.
    body.m_keptBegin = m_keptBegin + open + 1 - first;
    body.m_keptEnd = m_keptBegin + close - first;
  }
  body.m_last = TrimWhiteSpace(closeLine.substr(0, tagStart));
  body.m_lastLine = SourceLine(close);
  body.m_hasLast = !body.m_last.empty();
  return body;
}

// Where the precompiler stands in the lines it precompiles.
struct CMtbExportLex::Cursor {
  explicit Cursor(const TemplateLines& lines) : lines(lines) {}

  // A reference, so the view passed in must live as long as the cursor.
  const TemplateLines& lines;
  size_t index = 0;
  std::string_view line; // the line being scanned
  size_t position = 0;   // the scan position in it
  size_t pending = 0;    // where literal text not yet appended starts
};

CMtbExportLex::CMtbExportLex() = default;

CMtbExportLex::~CMtbExportLex() = default;

// Fills the tag type table and the fixed system parameters. "DateTime" is not among them, because
// GetSystemParam computes it at each use.
bool CMtbExportLex::InitSystemParams() {
  for (const TagTypeName& type : kTagTypes)
    (void)m_tagTypes.Add(type.name, type.number); // always true
  const CDBMetabase* metabase = GetGlobalMetabase();
  // The display name masks any password of the connection string. The
  // map's Add is always true (these five).
  (void)m_systemParams.Add("Metabase", metabase != nullptr ? metabase->GetDisplayName() : std::string()); // always true
  (void)m_systemParams.Add("User", "PowerUser");                                                          // always true
  (void)m_systemParams.Add("Module", GetProgramFileName());                                               // always true
  (void)m_systemParams.Add("Subsystem", GetModuleNameByType(ModuleEnvironment::Current().ModuleNumber));  // always true
  (void)m_systemParams.Add("Version", std::string(LoadResourceString(kProgramVersionText)) + " of " +     // always true
                                          std::string(LoadResourceString(kReleaseDateText)));
  return true;
}

void CMtbExportLex::InitTopLevelArrays(CQZMetabase& root) {
  (void)m_objectArrayMap.Add("Task", &root.Tasks());                     // always true, as are those below
  (void)m_objectArrayMap.Add("Matrix", &root.DataTables());              // always true
  (void)m_objectArrayMap.Add("TaskGroup", &root.TaskGroups());           // always true
  (void)m_objectArrayMap.Add("Attribute", &root.Attributes());           // always true
  (void)m_objectArrayMap.Add("AttributeGroup", &root.AttributeGroups()); // always true
}

// ---------------------------------------------------------------- export

bool CMtbExportLex::Export(COutputASCII& output, std::string_view templatePath) {
  // Read once so that the trace scopes of one export agree on whether they are traced.
  const bool traced = IsThreadGateOpen();
  std::unique_ptr<CGenerovaniInfoDlgObal> exportStep;
  if (m_progress != nullptr)
    exportStep = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, "PMML Export", 3);
  CTraceScope exportScope("PMML Export", traced);
  std::vector<std::string> lines;
  {
    CTraceScope scope("  Loading template '" + std::string(templatePath) + "'", traced);
    // Remembered apart from the result, so that a template that could not be read can be told from
    // a later failure.
    m_templateRead = ReadTemplate(output, templatePath, lines);
    if (!m_templateRead)
      return false;
  }
  StepIt(exportStep.get());
  // Must come before the root is created, because node constructors draw their sequence numbers
  // from this state.
  m_renderState = RenderState();
  // The tree lives only for this call. Its empty name also means that an Include with an empty
  // path refers back to the main template.
  CMtbExpLexNodeGroup root(*this, nullptr, std::string());
  {
    CTraceScope scope("  Template precompilation", traced);
    if (!PrecompileTemplate(output, templatePath, lines, root))
      return false;
  }
  // A template whose last line ends with a tag leaves that line pending;
  // it is written rather than lost.
  CMtbExpLexNode::AddSoftLineBreak(root);
  StepIt(exportStep.get());
  CTraceScope scope("  Export processing", traced);
  return root.Render(output);
}

bool CMtbExportLex::ReadTemplate(COutputASCII& output, std::string_view templatePath,
                                 std::vector<std::string>& lines) {
  // Failed reads are repeated, with a pause between attempts but none after the last: ten attempts
  // wait 45 ms in all. A file that is too large ends the loop at once, since another read would
  // not help.
  for (int32_t attempt = 1; attempt <= kTemplateReadAttempts; ++attempt) {
    // A failed attempt may have left lines behind.
    lines.clear();
    const BoundedRead read =
        ReadTextFileLinesSharedBounded(templatePath, lines, CMtbTemplateIncludeArray::kMaxTemplateFileBytes);
    if (read == BoundedRead::Read)
      return true;
    if (read == BoundedRead::TooLarge) {
      lines.clear();
      ReportError("The template file '" + std::string(templatePath) + "' is larger than " +
                      std::to_string(CMtbTemplateIncludeArray::kMaxTemplateFileBytes) + " bytes; the export stops",
                  output);
      return false;
    }
    if (attempt == kTemplateReadAttempts)
      break;
    if (m_pause)
      m_pause(kTemplateReadPauseMs);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(kTemplateReadPauseMs));
  }
  ReportError("Could not find the template file '" + std::string(templatePath) + "' for export!", output);
  return false;
}

void CMtbExportLex::ReportError(std::string_view text, COutputASCII& output) const {
  // The error also goes into the export text, so the output itself shows why it ends there.
  output.AddLine(text);
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// ----------------------------------------------------------- precompiler

bool CMtbExportLex::PrecompileTemplate(COutputASCII& output, std::string_view templatePath,
                                       const std::vector<std::string>& lines, CMtbExpLexNodeGroup& root) {
  // LoadInclude resolves include paths against the folder of this path, so it has to be set before
  // any tag is precompiled.
  m_templatePath = templatePath;
  std::unique_ptr<CGenerovaniInfoDlgObal> step;
  if (m_progress != nullptr && !m_progress->IsProgressOff())
    step = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, "Processing template",
                                                    static_cast<int32_t>(lines.size()));
  // Indexes are found by the address of their lines. One left from an earlier export could match a
  // new vector at the same address, so the list is emptied before and after.
  m_fileIndexes.clear();
  m_blockDepth = 0;
  const bool precompiled = Precompile(output, TemplateLines(FileIndex(lines)), root, step.get(), true);
  m_fileIndexes.clear();
  return precompiled;
}

const TemplateFileIndex& CMtbExportLex::FileIndex(const std::vector<std::string>& lines) {
  // A file included several times is indexed once for as long as its lines stay at the same
  // address.
  for (const std::unique_ptr<TemplateFileIndex>& index : m_fileIndexes)
    if (index->lines == &lines)
      return *index;
  auto index = std::make_unique<TemplateFileIndex>();
  index->lines = &lines;
  for (size_t line = 0; line < lines.size(); ++line) {
    const std::string& text = lines[line];
    if (IsCommentLine(text))
      continue;
    index->kept.push_back(line);
    // FindTagStart moves the position onto a tag and ExtractTag moves it behind that tag, so the
    // loop needs no step of its own.
    for (size_t position = 0; FindTagStart(text, position);) {
      const size_t number = index->tags.size();
      index->tags.push_back({line, position});
      std::string tag;
      size_t tagPosition = 0;
      int32_t type = 0;
      if (!ExtractTag(tag, text, position) || !ReadTagType(type, tag, tagPosition)) {
        index->unreadable.push_back(number);
        // The rest of the line is not listed, as no search gets past this tag.
        break;
      }
      // Only end tags are filed by name. Their numbers are added in ascending order, which
      // NextStop needs for its search.
      if (type == EndLoop || type == EndIFF)
        (type == EndLoop ? index->endLoops : index->endIffs)[NextField(tag, tagPosition)].push_back(number);
    }
  }
  // The list owns indexes through pointers, so references handed out earlier survive its growth
  // when further files are added.
  return *m_fileIndexes.emplace_back(std::move(index));
}

bool CMtbExportLex::IsUserBreak(CGenerovaniInfoDlgObal* step) const {
  return step != nullptr && step->GetDialog() != nullptr && step->GetDialog()->CheckInterrupt();
}

bool CMtbExportLex::Precompile(COutputASCII& output, const TemplateLines& lines, CMtbExpLexNode& parent,
                               CGenerovaniInfoDlgObal* step, bool topLevel) {
  // Blocks and includes come back into this function with their own lines and cursor. Tags may
  // also move the index forward, past a whole block, before the loop steps on.
  Cursor cursor(lines);
  for (; cursor.index < lines.size(); ++cursor.index) {
    if (IsUserBreak(step)) {
      // The break is noted in the output only and ends the export like an error.
      output.AddLine("*** User break!");
      return false;
    }
    // Nested calls leave the bar alone, since their indexes count other lines than the main
    // template's.
    if (topLevel && step != nullptr && step->GetDialog() != nullptr)
      step->GetDialog()->SetStepPos(static_cast<int32_t>(cursor.index));
    cursor.line = lines[cursor.index];
    if (IsCommentLine(cursor.line))
      continue;
    cursor.position = 0;
    cursor.pending = 0;
    if (!FindTagStart(cursor.line, cursor.position)) {
      // A line without tags keeps its line break even when it is empty, so blank template lines
      // appear in the output.
      Attach<CMtbExpLexNodeText>(*this, parent, std::string(cursor.line));
      Attach<CMtbExpLexNodeLine>(*this, parent, false);
      continue;
    }
    if (!PrecompileTags(output, cursor, parent, step))
      return false;
  }
  return true;
}

// Works through the tags from the cursor on, each preceded by the literal text since the last one.
// A block may carry the cursor to a later line, and the loop then goes on there, so one call can
// use up several entries.
bool CMtbExportLex::PrecompileTags(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                   CGenerovaniInfoDlgObal* step) {
  do {
    Attach<CMtbExpLexNodeText>(*this, parent, SafeMid(cursor.line, static_cast<int32_t>(cursor.pending),
                                                      static_cast<int32_t>(cursor.position - cursor.pending)));
    std::string body;
    if (!ExtractTag(body, cursor.line, cursor.position)) {
      // On failure the body holds the error text instead of the tag.
      ReportPrecompileError(body, output, cursor.line, cursor.position, cursor.index);
      return false;
    }
    // May lie past the end of the line if the line's end closed the tag; the test after the loop
    // then finds nothing left to append.
    cursor.pending = cursor.position;
    size_t bodyPosition = 0;
    int32_t type = 0;
    if (!ReadTagType(type, body, bodyPosition)) {
      ReportPrecompileError("Unknown tag type", output, cursor.line, cursor.position, cursor.index);
      return false;
    }
    if (!PrecompileTag(output, cursor, parent, step, type, body, bodyPosition))
      return false;
  } while (FindTagStart(cursor.line, cursor.position));
  // A line that ends with a tag gets no line break: the output line goes on
  // with the next template line.
  if (cursor.index < cursor.lines.size() && cursor.pending < cursor.line.size()) {
    Attach<CMtbExpLexNodeText>(*this, parent, std::string(cursor.line.substr(cursor.pending)));
    Attach<CMtbExpLexNodeLine>(*this, parent, false);
  }
  return true;
}

bool CMtbExportLex::PrecompileTag(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                  CGenerovaniInfoDlgObal* step, int32_t type, std::string_view body,
                                  size_t& bodyPosition) {
  switch (type) {
  // System values are fixed now and become plain text, so the date and time are those of
  // precompilation, the same in every pass of a loop.
  case System: {
    std::string value;
    if (!GetSystemParam(value, NextField(body, bodyPosition))) {
      ReportPrecompileError(value, output, cursor.line, cursor.position, cursor.index);
      return false;
    }
    PrepareValue(value);
    Attach<CMtbExpLexNodeText>(*this, parent, std::move(value));
    return true;
  }
  case MB:
    // Only the name is kept, since its value depends on the loop items registered while rendering.
    Attach<CMtbExpLexNodeDBObject>(*this, parent, NextField(body, bodyPosition));
    return true;
  case Loop:
  case IFF:
    return PrecompileBlock(output, cursor, parent, step, type, body, bodyPosition);
  case Include:
    return PrecompileInclude(output, cursor, parent, step, body, bodyPosition);
  // End tags belonging to a block are consumed by FindBlockEnd, so one that arrives here has no
  // open block.
  default:
    ReportPrecompileError("Unhandled tagType - " + std::string(body), output, cursor.line, cursor.position,
                          cursor.index);
    return false;
  }
}

bool CMtbExportLex::PrecompileBlock(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                    CGenerovaniInfoDlgObal* step, int32_t type, std::string_view body,
                                    size_t& bodyPosition) {
  const bool loop = type == Loop;
  // Writes text standing before the tag as a line of its own; mere blanks there are dropped, so a
  // block tag can be indented freely.
  CMtbExpLexNode::AddSoftLineBreak(parent);
  std::string name = NextField(body, bodyPosition);
  // Bounds the recursion of Precompile, and with it the depth of the tree; includes count towards
  // the same limit.
  if (m_blockDepth >= kMaxBlockDepth) {
    ReportPrecompileError("Blocks nested deeper than " + std::to_string(kMaxBlockDepth) + " - " + name, output,
                          cursor.line, cursor.position, cursor.index);
    return false;
  }
  TemplateLines blockLines(cursor.lines.File());
  // Also moves the cursor's index and position behind the end tag, while cursor.line still shows
  // the opening line until Reposition.
  if (!FindBlockEnd(blockLines, name, loop ? EndLoop : EndIFF, cursor.lines, cursor.index, cursor.position)) {
    const std::string_view message = loop ? "Error while looking end of loop - " : "Error while looking end of iff - ";
    ReportPrecompileError(std::string(message) + name, output, cursor.line, cursor.position, cursor.index);
    return false;
  }
  CMtbExpLexNode* block = nullptr;
  if (loop) {
    block = &Attach<CMtbExpLexNodeLoop>(*this, parent, std::move(name));
  } else {
    std::string value = NextField(body, bodyPosition);
    // The fields are read in order: name, value, negation. A missing field reads as empty, so the
    // negation is off unless it is written.
    const bool negation = EqualsNoCase(NextField(body, bodyPosition), kNegation);
    block = &Attach<CMtbExpLexNodeIff>(*this, parent, std::move(name), std::move(value), negation);
  }
  ++m_blockDepth;
  // The block's lines are a local view, which is enough because nodes keep their own copies of the
  // text.
  const bool precompiled = Precompile(output, blockLines, *block, step, false);
  --m_blockDepth;
  if (!precompiled)
    return false;
  // Ends the item's last line within each pass; without it the unfinished lines of successive
  // items would run together. A condition renders at most once, so the break after the block
  // serves it.
  if (loop)
    CMtbExpLexNode::AddSoftLineBreak(*block);
  Reposition(cursor);
  CMtbExpLexNode::AddSoftLineBreak(parent);
  return true;
}

bool CMtbExportLex::PrecompileInclude(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                      CGenerovaniInfoDlgObal* step, std::string_view body, size_t& bodyPosition) {
  CMtbExpLexNode::AddSoftLineBreak(parent);
  std::string pathName = NextField(body, bodyPosition);
  // Passed on only to a recursive reference below; a file included for the first time does not use
  // it.
  const int32_t indent = StringToLong(NextField(body, bodyPosition));
  // Only groups answer to a name.
  if (auto* target = static_cast<CMtbExpLexNodeGroup*>(CMtbExpLexNode::FindNamedAncestor(&parent, pathName))) {
    // The file is already open further up, so the node points to that group instead of loading the
    // file again, which would never end.
    Attach<CMtbExpLexNodeRecurse>(*this, parent, *target, indent);
  } else {
    if (m_blockDepth >= kMaxBlockDepth) {
      ReportPrecompileError("Blocks nested deeper than " + std::to_string(kMaxBlockDepth) + " - " + pathName, output,
                            cursor.line, cursor.position, cursor.index);
      return false;
    }
    const std::vector<std::string>* includeLines = nullptr;
    if (!LoadInclude(pathName, includeLines)) {
      ReportPrecompileError("Error loading include file - " + pathName, output, cursor.line, cursor.position,
                            cursor.index);
      return false;
    }
    // The name is moved only now because the error messages above still need it. It is kept as
    // written, so another spelling of the same path is not recognised as this group.
    auto& group = Attach<CMtbExpLexNodeGroup>(*this, parent, std::move(pathName));
    ++m_blockDepth;
    const bool precompiled = Precompile(output, TemplateLines(FileIndex(*includeLines)), group, step, false);
    --m_blockDepth;
    if (!precompiled)
      return false;
    CMtbExpLexNode::AddSoftLineBreak(group);
  }
  Reposition(cursor);
  CMtbExpLexNode::AddSoftLineBreak(parent);
  return true;
}

// Brings the cursor's line back in step with its index after a block or include, and starts the
// literal text there. Past the last entry it sets an empty line, which lets PrecompileTags end
// normally.
void CMtbExportLex::Reposition(Cursor& cursor) const {
  if (cursor.index >= cursor.lines.size()) {
    cursor.line = {};
    cursor.position = 0;
    cursor.pending = 0;
    return;
  }
  cursor.line = cursor.lines[cursor.index];
  cursor.pending = cursor.position;
}

// Finds the first end tag of the given type and name after the opening tag. Nesting is not
// counted, so blocks of one type inside each other need different names. On success body holds the
// content, and index and position stand behind the end tag; an unreadable tag on the way makes the
// search fail.
bool CMtbExportLex::FindBlockEnd(TemplateLines& body, std::string_view name, int32_t endType,
                                 const TemplateLines& lines, size_t& index, size_t& position) const {
  const size_t open = index;
  const size_t openPosition = position;
  bool openDropped = false;
  for (; index < lines.size(); ++index, position = 0) {
    const std::string_view line = lines[index];
    if (IsCommentLine(line)) {
      openDropped = openDropped || index == open;
      continue;
    }
    // Only whole lines can be jumped over by file line; the cut pieces at either end are searched
    // by SkipToBlockStop.
    if (index != open && lines.IsWholeLine(index)) {
      const size_t stop = NextBlockStop(lines, index, name, endType);
      if (stop != index) {
        index = stop - 1; // the loop steps onto the stop
        continue;
      }
    }
    // Passes over tags in this line that cannot end the block, so they are not extracted again.
    position = SkipToBlockStop(lines, index, position, name, endType);
    while (FindTagStart(line, position)) {
      const size_t tagStart = position;
      std::string tag;
      size_t tagPosition = 0;
      int32_t type = 0;
      if (!ExtractTag(tag, line, position) || !ReadTagType(type, tag, tagPosition))
        return false;
      // ExtractTag has already moved the position behind this tag.
      if (type != endType || !EqualsNoCase(NextField(tag, tagPosition), name))
        continue;
      body = lines.Body(open, openPosition, openDropped, index, tagStart);
      // An end tag with only blanks after it hands over to the next entry, so its line leaves no
      // empty line in the output. Other text after the tag stays to be precompiled.
      if (TrimWhiteSpace(PieceFrom(line, position)).empty()) {
        ++index;
        position = 0;
      }
      return true;
    }
  }
  return false;
}

// The entry from index on that holds the block's end tag or an unreadable tag, or the entry after
// the last whole line when neither lies in this view. The index must be that of a whole line.
size_t CMtbExportLex::NextBlockStop(const TemplateLines& lines, size_t index, std::string_view name,
                                    int32_t endType) {
  const TemplateFileIndex& file = lines.File();
  const size_t stop = file.NextStop(file.FirstTagFrom(lines.FileLine(index), 0), name, endType);
  const size_t lastWhole = lines.LastWholeLine();
  // The file's index knows tags beyond the view too, so a stop behind the view's last whole line
  // does not count.
  if (stop < file.tags.size() && file.tags[stop].line <= lines.FileLine(lastWhole))
    return lines.EntryOf(file.tags[stop].line);
  return lastWhole + 1;
}

// The place in the entry where scanning has to resume: the next stop's start, or the entry's end
// when no tag there can matter.
size_t CMtbExportLex::SkipToBlockStop(const TemplateLines& lines, size_t index, size_t position,
                                      std::string_view name, int32_t endType) {
  const TemplateFileIndex& file = lines.File();
  const std::string_view entry = lines[index];
  const size_t fileLine = lines.SourceLine(index);
  const std::string& text = (*file.lines)[fileLine];
  // Entries are pieces of their file line: tags keep their places there.
  const size_t offset = static_cast<size_t>(entry.data() - text.data());
  // The position may be past the end after a tag that the line's end closed; adding the offset
  // would then reach beyond the piece.
  if (position >= entry.size())
    return position;
  const size_t from = file.FirstTagFrom(fileLine, offset + position);
  const size_t stop = file.NextStop(from, name, endType);
  if (stop < file.tags.size() && file.tags[stop].line == fileLine && file.tags[stop].start < offset + entry.size())
    return file.tags[stop].start - offset;
  // A piece cut short at its end may end within a tag, which then reads
  // differently there: its last tag is scanned as the piece has it.
  if (offset + entry.size() < text.size()) {
    const size_t last = file.FirstTagFrom(fileLine, offset + entry.size());
    if (last > from && file.tags[last - 1].line == fileLine)
      return file.tags[last - 1].start - offset;
  }
  return entry.size();
}

// Starts at the given position and leaves it on the marker, or at the end of the line when there
// is none.
bool CMtbExportLex::FindTagStart(std::string_view line, size_t& position) {
  for (; position < line.size(); ++position) {
    if (TextMatchesAtNoCase(line, position, kTagStart))
      return true;
  }
  return false;
}

bool CMtbExportLex::ExtractTag(std::string& body, std::string_view line, size_t& position) {
  body.clear();
  // The position must stand on a start marker when called.
  position += kTagStart.size();
  for (; position < line.size(); ++position) {
    if (TextMatchesAtNoCase(line, position, kTagEnd))
      break;
    if (TextMatchesAtNoCase(line, position, kTagStart)) {
      body = "Syntax error - a new tag starts within outer tag definition";
      return false;
    }
    body += line[position];
  }
  // Past the end marker, or as far past the line's end when the line closed
  // the tag.
  position += kTagEnd.size();
  return true;
}

bool CMtbExportLex::ReadTagField(std::string& field, std::string_view body, size_t& bodyPosition) {
  field.clear();
  for (; bodyPosition < body.size(); ++bodyPosition) {
    // A separator is consumed but an end marker is not. At the end of the body the field comes
    // back empty and still counts as read, which is how optional fields may be left out.
    if (body[bodyPosition] == kFieldSeparator) {
      ++bodyPosition;
      return true;
    }
    if (TextMatchesAtNoCase(body, bodyPosition, kTagEnd))
      return true;
    if (TextMatchesAtNoCase(body, bodyPosition, kTagStart)) {
      field = "Syntax error - a new tag starts within outer tag definition";
      return false;
    }
    field += body[bodyPosition];
  }
  return true;
}

bool CMtbExportLex::ReadTagType(int32_t& type, std::string_view body, size_t& bodyPosition) const {
  std::string name;
  return ReadTagField(name, body, bodyPosition) && m_tagTypes.Lookup(name, type);
}

bool CMtbExportLex::IsCommentLine(std::string_view text) {
  // Only spaces may stand before the marker, not tabs. An empty or blank line is not a comment.
  const size_t first = text.find_first_not_of(' ');
  return first != std::string_view::npos && text.substr(first).starts_with(kCommentMarker);
}

void CMtbExportLex::PrepareValue(std::string& value) const {
  // Looks for literal angle brackets, so it must run before HtmlEncode replaces them.
  value = ReplaceAll(value, ">÷<", ">:<");
  if (m_escape)
    value = HtmlEncode(value);
  if (m_accents)
    value = HtmlEncodeAccents(value);
}

void CMtbExportLex::ReportPrecompileError(std::string_view message, COutputASCII& output, std::string_view line,
                                         size_t position, size_t lineIndex) const {
  // Shows the line up to where reading stopped, cut to its length. The number counts from 0 within
  // the lines being precompiled, so inside a block it is relative to the block.
  ReportError(SafeMid(line, 0, static_cast<int32_t>(std::min(position, line.size()))) + std::string(message) +
                  " (Line: " + std::to_string(lineIndex) + ")",
              output);
}

// ----------------------------------------------------------------- names

bool CMtbExportLex::GetSystemParam(std::string& value, std::string_view name) const {
  if (EqualsNoCase(name, "DateTime")) {
    value = m_now().Format();
    return true;
  }
  if (m_systemParams.Lookup(name, value))
    return true;
  // The message takes the value's place, and PrecompileTag reports it.
  value = kUnknownSystemParameter;
  return false;
}

bool CMtbExportLex::LoadInclude(std::string_view includeName, const std::vector<std::string>*& lines) {
  // Includes of included files resolve against the main template's folder
  // too. The template is the caller's: what it includes is its own choice.
  const std::string resolved = ResolvePath(includeName, GetFileDirectory(m_templatePath));
  // The lines belong to the include list and are only pointed to. FileIndex uses their address as
  // its key, so they have to stay in place during precompilation.
  const CMtbTemplateInclude* include = m_includes.FindOrLoad(resolved);
  if (include == nullptr)
    return false;
  lines = &include->lines;
  return true;
}

std::string CMtbExportLex::ParentPath(std::string_view name) {
  // "Task.Group.Name" gives "Task.Group", and "Task" gives an empty text, which ends the loops
  // that climb a name step by step.
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string() : std::string(name.substr(0, dot));
}

std::string CMtbExportLex::RestOfName(std::string_view name, std::string_view prefix) {
  // The added 1 skips the dot: "Task.Group.Name" without "Task" leaves "Group.Name". If the prefix
  // is the whole name, nothing is left.
  return prefix.size() >= name.size() ? std::string() : std::string(name.substr(prefix.size() + 1));
}

bool CMtbExportLex::FindRegisteredPrefix(NameHit& hit, std::string_view name) const {
  // Tries the longest prefix first and then drops one part at a time, so an inner loop's item wins
  // over an outer one. At equal length an object goes before an array. A match registered with a
  // null pointer ends the search as a failure.
  for (hit.candidate = name; !hit.candidate.empty(); hit.candidate = ParentPath(hit.candidate)) {
    hit.isObject = m_objectMap.FindTag(hit.candidate, hit.object);
    if (hit.isObject)
      return hit.object != nullptr;
    if (m_objectArrayMap.Lookup(hit.candidate, hit.array))
      return hit.array != nullptr;
  }
  return false;
}

bool CMtbExportLex::EvaluateParam(std::string& value, std::string_view name) {
  value.clear();
  if (EndsWithNoCase(name, kCountSuffix))
    return EvaluateCount(value, name);
  NameHit hit;
  // An array alone has no value; only its count can be asked for, and that is handled above.
  if (!FindRegisteredPrefix(hit, name) || !hit.isObject)
    return false;
  std::string rest = RestOfName(name, hit.candidate);
  // Adds the pass number of the nearest enclosing loop that runs by index. With an object at "T"
  // and such a loop "T.Cells" in pass 2, the name "T.Cells.Value" asks the object for
  // "Cells.Value#2".
  for (std::string path = ParentPath(name); !path.empty(); path = ParentPath(path)) {
    CQZObject* index = nullptr;
    if (m_loopIndexMap.FindTag(path, index)) {
      // The cast holds because CMtbExpLexNodeLoop registers only LoopIndex objects in this map.
      rest += "#" + std::to_string(static_cast<const LoopIndex*>(index)->index);
      break;
    }
  }
  return hit.object->GetTagValue(value, rest);
}

bool CMtbExportLex::EvaluateCount(std::string& value, std::string_view name) {
  std::string candidate = ParentPath(name);
  // A name without a parent part has its suffix cut off instead; if nothing remains, the name was
  // the suffix alone and the count is 1.
  if (candidate.empty())
    candidate = name.substr(0, name.size() - kCountSuffix.size());
  if (candidate.empty()) {
    value = "1";
    return true;
  }
  NameHit hit;
  if (!FindRegisteredPrefix(hit, candidate))
    return false;
  if (!hit.isObject) {
    // A registered array answers with its own size, whatever else the name holds.
    value = std::to_string(hit.array->GetTagSize());
    return true;
  }
  std::string rest = RestOfName(name, hit.candidate);
  const size_t suffix = rest.find(kCountSuffix);
  // When the remainder does not contain the whole suffix, the path is empty and the object is
  // asked for the array it gives for an empty name.
  rest = suffix == std::string::npos ? std::string() : rest.substr(0, suffix);
  TagArray* array = nullptr;
  if (!hit.object->GetTagArray(array, rest))
    return false;
  value = std::to_string(hit.object->GetTagArrayCount(array, rest));
  return true;
}

bool CMtbExportLex::FindLoopArray(TagArray*& array, int32_t& count, std::string_view name) {
  NameHit hit;
  if (!FindRegisteredPrefix(hit, name))
    return false;
  if (!hit.isObject) {
    // A registered array: the rest of the name is not looked at.
    array = hit.array;
    count = hit.array->GetTagSize();
    return true;
  }
  const std::string rest = RestOfName(name, hit.candidate);
  // The object may succeed without setting an array. The loop then runs on the count and registers
  // pass numbers instead of items.
  array = nullptr;
  if (!hit.object->GetTagArray(array, rest))
    return false;
  count = hit.object->GetTagArrayCount(array, rest);
  return true;
}

// The result tells whether the name could be evaluated, and match tells whether the values are
// equal with case ignored, so callers must check the result first.
bool CMtbExportLex::EvaluateCondition(bool& match, std::string_view name, std::string_view value) {
  std::string actual;
  if (!EvaluateParam(actual, name))
    return false;
  match = EqualsNoCase(actual, value);
  return true;
}

// ------------------------------------------------------------ alias pass

bool CMtbExportLex::InsertEscapeSequences(COutputASCII& output, std::string_view aliasPath) {
  // Changes the lines already in the output, so it has to run after rendering.
  constexpr std::string_view kStepText = "Inserting escape sequences";
  std::unique_ptr<CGenerovaniInfoDlgObal> step;
  if (m_progress != nullptr)
    step = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, kStepText, 2);
  CTraceScope scope(kStepText, IsThreadGateOpen());
  std::vector<std::string> aliases;
  const BoundedRead read = ReadTextFileLinesBounded(aliasPath, aliases, kMaxAliasFileBytes);
  if (read == BoundedRead::TooLarge) {
    ReportError("The alias file '" + std::string(aliasPath) + "' is larger than " +
                    std::to_string(kMaxAliasFileBytes) + " bytes; the export stops",
                output);
    return false;
  }
  if (read != BoundedRead::Read) {
    ReportError("Could not find the alias file '" + std::string(aliasPath) + "'!", output);
    return false;
  }
  StepIt(step.get());
  // Created before the first replacement, so that it is given the text as it was exported, before
  // any alias can make it grow.
  BoundedReplacement replacement(output.GetLines());
  // The first line is a heading.
  for (size_t alias = 1; alias < aliases.size(); ++alias) {
    // Search text and replacement are the first two tab-separated fields. Pairs apply in file
    // order to the text as changed so far, so a later pair also acts on what earlier ones
    // inserted.
    DelimitedFieldReader fields(aliases[alias], '\t');
    if (!replacement.ReplaceAll(output.GetLines(), fields.Field(0), fields.Field(1))) {
      ReportError("The alias file '" + std::string(aliasPath) + "' makes the export text grow past " +
                      std::to_string(replacement.Limit()) + " bytes; the export stops",
                  output);
      return false;
    }
  }
  return true;
}

} // namespace zelkor
