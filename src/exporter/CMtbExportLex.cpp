#include "exporter/CMtbExportLex.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "core/AppLog.h"
#include "core/CGenerovaniInfoDlg.h"
#include "core/CGenerovaniInfoDlgObal.h"
#include "core/CTraceScope.h"
#include "core/FilePaths.h"
#include "core/GenerationProgress.h"
#include "core/LoadOptions.h"
#include "core/ModuleEnvironment.h"
#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/TextEscape.h"
#include "core/Texts.h"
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
constexpr std::string_view kUnknownSystemParameter = "Unknown system parameter";

// The next field of a tag body. An extracted body holds no start marker, so
// reading it never fails.
std::string NextField(std::string_view body, size_t& bodyPosition) {
  std::string field;
  (void)CMtbExportLex::ReadTagField(field, body, bodyPosition);
  return field;
}

void StepIt(CGenerovaniInfoDlgObal* step) {
  if (step != nullptr)
    step->StepIt();
}

template <class Node, class... Args>
Node& Attach(CMtbExportLex& engine, CMtbExpLexNode& parent, Args&&... args) {
  return CMtbExpLexNode::AttachToParent(std::make_unique<Node>(engine, &parent, std::forward<Args>(args)...));
}

} // namespace

// Where the precompiler stands in the lines it precompiles.
struct CMtbExportLex::Cursor {
  explicit Cursor(const std::vector<std::string>& lines) : lines(lines) {}

  const std::vector<std::string>& lines;
  size_t index = 0;
  std::string line;    // the line being scanned, a copy
  size_t position = 0; // the scan position in it
  size_t pending = 0;  // where literal text not yet appended starts
};

CMtbExportLex::CMtbExportLex() = default;

CMtbExportLex::~CMtbExportLex() = default;

bool CMtbExportLex::InitSystemParams() {
  for (const TagTypeName& type : kTagTypes)
    (void)m_tagTypes.Add(type.name, type.number);
  const CDBMetabase* metabase = GetGlobalMetabase();
  // The display name masks any password of the connection string.
  (void)m_systemParams.Add("Metabase", metabase != nullptr ? metabase->GetDisplayName() : std::string());
  (void)m_systemParams.Add("User", "PowerUser");
  (void)m_systemParams.Add("Module", GetProgramFileName());
  (void)m_systemParams.Add("Subsystem", GetModuleNameByType(ModuleEnvironment::Current().ModuleNumber));
  (void)m_systemParams.Add("Version", std::string(LoadResourceString(kProgramVersionText)) + " of " +
                                          std::string(LoadResourceString(kReleaseDateText)));
  return true;
}

void CMtbExportLex::InitTopLevelArrays(CQZMetabase& root) {
  (void)m_objectArrayMap.Add("Task", &root.Tasks());
  (void)m_objectArrayMap.Add("Matrix", &root.DataTables());
  (void)m_objectArrayMap.Add("TaskGroup", &root.TaskGroups());
  (void)m_objectArrayMap.Add("Attribute", &root.Attributes());
  (void)m_objectArrayMap.Add("AttributeGroup", &root.AttributeGroups());
}

// ---------------------------------------------------------------- export

bool CMtbExportLex::Export(COutputASCII& output, std::string_view templatePath) {
  const bool traced = IsThreadGateOpen();
  std::unique_ptr<CGenerovaniInfoDlgObal> exportStep;
  if (m_progress != nullptr)
    exportStep = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, "PMML Export", 3);
  CTraceScope exportScope("PMML Export", traced);
  std::vector<std::string> lines;
  {
    CTraceScope scope("  Loading template '" + std::string(templatePath) + "'", traced);
    if (!ReadTemplate(output, templatePath, lines))
      return false;
  }
  StepIt(exportStep.get());
  m_renderState = RenderState();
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
  for (int32_t attempt = 1; attempt <= kTemplateReadAttempts; ++attempt) {
    lines.clear();
    if (ReadTextFileLinesShared(templatePath, lines))
      return true;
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
  output.AddLine(text);
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

// ----------------------------------------------------------- precompiler

bool CMtbExportLex::PrecompileTemplate(COutputASCII& output, std::string_view templatePath,
                                       const std::vector<std::string>& lines, CMtbExpLexNodeGroup& root) {
  m_templatePath = templatePath;
  std::unique_ptr<CGenerovaniInfoDlgObal> step;
  if (m_progress != nullptr && !m_progress->IsProgressOff())
    step = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, "Processing template",
                                                    static_cast<int32_t>(lines.size()));
  return Precompile(output, lines, root, step.get(), true);
}

bool CMtbExportLex::IsUserBreak(CGenerovaniInfoDlgObal* step) const {
  return step != nullptr && step->GetDialog() != nullptr && step->GetDialog()->CheckInterrupt();
}

bool CMtbExportLex::Precompile(COutputASCII& output, const std::vector<std::string>& lines, CMtbExpLexNode& parent,
                               CGenerovaniInfoDlgObal* step, bool topLevel) {
  Cursor cursor(lines);
  for (; cursor.index < lines.size(); ++cursor.index) {
    if (IsUserBreak(step)) {
      output.AddLine("*** User break!");
      return false;
    }
    if (topLevel && step != nullptr && step->GetDialog() != nullptr)
      step->GetDialog()->SetStepPos(static_cast<int32_t>(cursor.index));
    cursor.line = lines[cursor.index];
    if (IsCommentLine(cursor.line))
      continue;
    cursor.position = 0;
    cursor.pending = 0;
    if (!FindTagStart(cursor.line, cursor.position)) {
      Attach<CMtbExpLexNodeText>(*this, parent, cursor.line);
      Attach<CMtbExpLexNodeLine>(*this, parent, false);
      continue;
    }
    if (!PrecompileTags(output, cursor, parent, step))
      return false;
  }
  return true;
}

bool CMtbExportLex::PrecompileTags(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                   CGenerovaniInfoDlgObal* step) {
  do {
    Attach<CMtbExpLexNodeText>(*this, parent, SafeMid(cursor.line, static_cast<int32_t>(cursor.pending),
                                                      static_cast<int32_t>(cursor.position - cursor.pending)));
    std::string body;
    if (!ExtractTag(body, cursor.line, cursor.position)) {
      ReportPrecompileError(body, output, cursor.line, cursor.position, cursor.index);
      return false;
    }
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
    Attach<CMtbExpLexNodeText>(*this, parent, cursor.line.substr(cursor.pending));
    Attach<CMtbExpLexNodeLine>(*this, parent, false);
  }
  return true;
}

bool CMtbExportLex::PrecompileTag(COutputASCII& output, Cursor& cursor, CMtbExpLexNode& parent,
                                  CGenerovaniInfoDlgObal* step, int32_t type, std::string_view body,
                                  size_t& bodyPosition) {
  switch (type) {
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
    Attach<CMtbExpLexNodeDBObject>(*this, parent, NextField(body, bodyPosition));
    return true;
  case Loop:
  case IFF:
    return PrecompileBlock(output, cursor, parent, step, type, body, bodyPosition);
  case Include:
    return PrecompileInclude(output, cursor, parent, step, body, bodyPosition);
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
  CMtbExpLexNode::AddSoftLineBreak(parent);
  std::string name = NextField(body, bodyPosition);
  std::vector<std::string> blockLines;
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
    const bool negation = EqualsNoCase(NextField(body, bodyPosition), kNegation);
    block = &Attach<CMtbExpLexNodeIff>(*this, parent, std::move(name), std::move(value), negation);
  }
  if (!Precompile(output, blockLines, *block, step, false))
    return false;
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
  const int32_t indent = StringToLong(NextField(body, bodyPosition));
  // Only groups answer to a name.
  if (auto* target = static_cast<CMtbExpLexNodeGroup*>(CMtbExpLexNode::FindNamedAncestor(&parent, pathName))) {
    Attach<CMtbExpLexNodeRecurse>(*this, parent, *target, indent);
  } else {
    const std::vector<std::string>* includeLines = nullptr;
    if (!LoadInclude(pathName, includeLines)) {
      ReportPrecompileError("Error loading include file - " + pathName, output, cursor.line, cursor.position,
                            cursor.index);
      return false;
    }
    auto& group = Attach<CMtbExpLexNodeGroup>(*this, parent, std::move(pathName));
    if (!Precompile(output, *includeLines, group, step, false))
      return false;
    CMtbExpLexNode::AddSoftLineBreak(group);
  }
  Reposition(cursor);
  CMtbExpLexNode::AddSoftLineBreak(parent);
  return true;
}

void CMtbExportLex::Reposition(Cursor& cursor) const {
  if (cursor.index >= cursor.lines.size()) {
    cursor.line.clear();
    cursor.position = 0;
    cursor.pending = 0;
    return;
  }
  cursor.line = cursor.lines[cursor.index];
  cursor.pending = cursor.position;
}

bool CMtbExportLex::FindBlockEnd(std::vector<std::string>& body, std::string_view name, int32_t endType,
                                 const std::vector<std::string>& lines, size_t& index, size_t& position) const {
  size_t pieceStart = position;
  for (; index < lines.size(); ++index, pieceStart = 0, position = 0) {
    const std::string& line = lines[index];
    if (IsCommentLine(line))
      continue;
    while (FindTagStart(line, position)) {
      const size_t tagStart = position;
      std::string tag;
      size_t tagPosition = 0;
      int32_t type = 0;
      if (!ExtractTag(tag, line, position) || !ReadTagType(type, tag, tagPosition))
        return false;
      if (type != endType || !EqualsNoCase(NextField(tag, tagPosition), name))
        continue;
      const std::string_view before = TrimWhiteSpace(std::string_view(line).substr(pieceStart, tagStart - pieceStart));
      if (!before.empty())
        body.emplace_back(before);
      if (TrimWhiteSpace(SafeMid(line, static_cast<int32_t>(position))).empty()) {
        ++index;
        position = 0;
      }
      return true;
    }
    const std::string rest = SafeMid(line, static_cast<int32_t>(pieceStart));
    if (pieceStart == 0)
      body.push_back(rest);
    else if (!TrimWhiteSpace(rest).empty())
      body.emplace_back(TrimWhiteSpace(rest));
  }
  return false;
}

bool CMtbExportLex::FindTagStart(std::string_view line, size_t& position) {
  for (; position < line.size(); ++position) {
    if (TextMatchesAtNoCase(line, position, kTagStart))
      return true;
  }
  return false;
}

bool CMtbExportLex::ExtractTag(std::string& body, std::string_view line, size_t& position) {
  body.clear();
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
  const size_t first = text.find_first_not_of(' ');
  return first != std::string_view::npos && text.substr(first).starts_with(kCommentMarker);
}

void CMtbExportLex::PrepareValue(std::string& value) const {
  value = ReplaceAll(value, ">÷<", ">:<");
  if (m_escape)
    value = HtmlEncode(value);
  if (m_accents)
    value = HtmlEncodeAccents(value);
}

void CMtbExportLex::ReportPrecompileError(std::string_view message, COutputASCII& output, std::string_view line,
                                         size_t position, size_t lineIndex) const {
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
  value = kUnknownSystemParameter;
  return false;
}

bool CMtbExportLex::LoadInclude(std::string_view includeName, const std::vector<std::string>*& lines) {
  // Includes of included files resolve against the main template's folder
  // too. The template is the caller's: what it includes is its own choice.
  const std::string resolved = ResolvePath(includeName, GetFileDirectory(m_templatePath));
  const CMtbTemplateInclude* include = m_includes.FindOrLoad(resolved);
  if (include == nullptr)
    return false;
  lines = &include->lines;
  return true;
}

std::string CMtbExportLex::ParentPath(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string() : std::string(name.substr(0, dot));
}

std::string CMtbExportLex::RestOfName(std::string_view name, std::string_view prefix) {
  return prefix.size() >= name.size() ? std::string() : std::string(name.substr(prefix.size() + 1));
}

bool CMtbExportLex::FindRegisteredPrefix(NameHit& hit, std::string_view name) const {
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
  if (!FindRegisteredPrefix(hit, name) || !hit.isObject)
    return false;
  std::string rest = RestOfName(name, hit.candidate);
  for (std::string path = ParentPath(name); !path.empty(); path = ParentPath(path)) {
    CQZObject* index = nullptr;
    if (m_loopIndexMap.FindTag(path, index)) {
      rest += "#" + std::to_string(static_cast<const LoopIndex*>(index)->index);
      break;
    }
  }
  return hit.object->GetTagValue(value, rest);
}

bool CMtbExportLex::EvaluateCount(std::string& value, std::string_view name) {
  std::string candidate = ParentPath(name);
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
    value = std::to_string(hit.array->GetTagSize());
    return true;
  }
  std::string rest = RestOfName(name, hit.candidate);
  const size_t suffix = rest.find(kCountSuffix);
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
  array = nullptr;
  if (!hit.object->GetTagArray(array, rest))
    return false;
  count = hit.object->GetTagArrayCount(array, rest);
  return true;
}

bool CMtbExportLex::EvaluateCondition(bool& match, std::string_view name, std::string_view value) {
  std::string actual;
  if (!EvaluateParam(actual, name))
    return false;
  match = EqualsNoCase(actual, value);
  return true;
}

// ------------------------------------------------------------ alias pass

bool CMtbExportLex::InsertEscapeSequences(COutputASCII& output, std::string_view aliasPath) {
  constexpr std::string_view kStepText = "Inserting escape sequences";
  std::unique_ptr<CGenerovaniInfoDlgObal> step;
  if (m_progress != nullptr)
    step = std::make_unique<CGenerovaniInfoDlgObal>(*m_progress, kStepText, 2);
  CTraceScope scope(kStepText, IsThreadGateOpen());
  std::vector<std::string> aliases;
  if (!ReadTextFileLines(aliasPath, aliases)) {
    ReportError("Could not find the alias file '" + std::string(aliasPath) + "'!", output);
    return false;
  }
  StepIt(step.get());
  // The first line is a heading.
  for (size_t alias = 1; alias < aliases.size(); ++alias) {
    DelimitedFieldReader fields(aliases[alias], '\t');
    const std::string find(fields.Field(0));
    const std::string replacement(fields.Field(1));
    for (std::string& line : output.GetLines())
      line = ReplaceAll(line, find, replacement);
  }
  return true;
}

} // namespace zelkor
