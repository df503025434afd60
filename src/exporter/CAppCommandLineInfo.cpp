/*
 * Maps the exporter's own command-line switches onto the fields of CAppCommandLineInfo through one
 * ordered table of names, match kinds and small handlers. ParseParam lets the base class see a
 * parameter first and then offers flag parameters to the table, where the first matching entry
 * takes the parameter. Handlers write to the object they are given, except the one for the
 * distinct-value limit, which changes the process's current load options.
 */
#include "exporter/CAppCommandLineInfo.h"

#include "core/process/LoadOptions.h"
#include "core/values/Numbers.h"

namespace zelkor::exporter {
namespace {

using ExporterSwitch = CommandLineSwitch<CAppCommandLineInfo>;

// The value of a switch whose name is followed by one separator character of
// any kind (":" or "=" as a rule); that character is skipped unread.
std::string AfterSeparator(std::string_view value) {
  // With ":out.sql" the result is "out.sql". A lone ":" gives an empty text, the same as no value
  // at all.
  return value.empty() ? std::string() : std::string(value.substr(1));
}

// Tested in this order after the common switches. "NoEscapeSeq" is a whole
// parameter, so "NoEscapeSeqUnicode" never matches it.
constexpr ExporterSwitch kExporterSwitches[] = {
    {"DataTableID:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) {
       info.m_dataTableId = StringToLong(value);
       // Kept apart from the number, since -1 is both the default and a value that could be typed.
       info.m_dataTableIdGiven = true;
     }},
    {"DataTableName:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) {
       info.m_dataTableName = value;
       info.m_dataTableNameGiven = true;
     }},
    {"BitStringCache:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) {
       info.m_bitStringCache = value;
       info.m_bitStringCacheGiven = true;
     }},
    {"Version", SwitchKind::Whole, [](CAppCommandLineInfo& info, std::string_view) { info.m_version = true; }},
    {"Survey", SwitchKind::Whole, [](CAppCommandLineInfo& info, std::string_view) { info.m_survey = true; }},
    {"QZReverseDredgerPID:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) {
       info.m_reverseDredgerPid = StringToLong(value);
       info.m_reverseDredgerPidGiven = true;
     }},
    {"EAIndividualID:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_individualId = StringToLong(value); }},
    {"NoEscapeSeq", SwitchKind::Whole,
     [](CAppCommandLineInfo& info, std::string_view) { info.m_noEscapeSeq = true; }},
    {"NoEscapeSeqUnicode", SwitchKind::Whole,
     [](CAppCommandLineInfo& info, std::string_view) { info.m_noEscapeSeqUnicode = true; }},
    {"NoAttributeDisctinctValues", SwitchKind::Whole,
     [](CAppCommandLineInfo& info, std::string_view) { info.m_noDistinctValues = true; }},
    {"NoConnectDB", SwitchKind::Whole, [](CAppCommandLineInfo& info, std::string_view) { info.m_noConnectDB = true; }},
    {"Template:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_templateFile = value; }},
    {"Output:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_outputFile = value; }},
    {"Alias:", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_aliasFile = value; }},
    {"DistinctValuesMax:", SwitchKind::Prefix,
     [](CAppCommandLineInfo&, std::string_view value) {
       // Takes effect as soon as the parameter is parsed, so code that reads the load options
       // earlier still sees the old limit.
       LoadOptions::Current().DistinctValuesMax = StringToLong(value);
     }},
    {"ExportMBSchema", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) {
       info.m_exportSchema = true;
       info.m_schemaFile = AfterSeparator(value);
       // A bare "ExportMBSchema" and "ExportMBSchema:" both end here with an empty name and get
       // the default file, while "ExportMBSchema=my.sql" keeps "my.sql".
       if (info.m_schemaFile.empty())
         info.m_schemaFile = CAppCommandLineInfo::kDefaultSchemaFile;
     }},
    {"SQLPlatform", SwitchKind::Prefix,
     [](CAppCommandLineInfo& info, std::string_view value) { info.m_sqlPlatform = AfterSeparator(value); }},
};

} // namespace

void CAppCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool isLast) {
  CQZBaseCommandLineInfo::ParseParam(param, isFlag, isLast);
  // Parameters that are not flags, such as plain file names, are left to the base class alone.
  if (isFlag)
    (void)ApplyFirstSwitch<CAppCommandLineInfo>(kExporterSwitches, *this, param); // other parameters are left alone
}

} // namespace zelkor::exporter
