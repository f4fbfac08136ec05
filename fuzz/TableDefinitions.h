#pragma once
#include <string>

// The field definitions the table fuzzers walk with: every field type, gaps,
// negative and far positions, negative and huge skips, and tables without
// fields or without a definition. The first byte of a fuzz input picks the
// table name (and so the definition) by its low bits; bit 6 lays out DBC
// tables without a definition from a .dbd folder (or infers their columns);
// the top bit picks the text format: "Grid Save ..." text or CSV, JSON or
// SQL with layouts.
namespace TableDefinitions {

const char* const DbcNames[] = {"Mixed.dbc", "Strings.dbc", "Narrow.dbc", "Sparse.dbc", "Empty.dbc", "Plain.dbc"};
const char* const WdbNames[] = {"Mixed.wdb", "Amounts.wdb", "Gap.wdb", "Big.wdb", "Empty.wdb", "Plain.wdb"};
const unsigned NameCount = 6;

inline const char* DbcName(unsigned char selector) { return DbcNames[(selector & 0x3F) % NameCount]; }
inline const char* WdbName(unsigned char selector) { return WdbNames[(selector & 0x3F) % NameCount]; }
inline bool Csv(unsigned char selector) { return (selector & 0x80) != 0; }
inline bool WithLayouts(unsigned char selector) { return (selector & 0x40) != 0; }

// The .dbd file of Plain.dbc: versions of several shapes and every kind.
inline std::string PlainDbd()
{
    return "COLUMNS\n"
           "int ID\n"
           "int Small\n"
           "float Scale\n"
           "string Name\n"
           "locstring Title_lang\n"
           "int Wide\n"
           "\n"
           "BUILD 3.0.1.8303-3.3.5.12340\n"
           "$id$ID<32>\n"
           "Small<u16>[2]\n"
           "Scale\n"
           "\n"
           "BUILD 1.12.1.5875\n"
           "ID<32>\n"
           "Name\n"
           "Title_lang\n"
           "Wide<64>\n"
           "\n"
           "BUILD 2.4.3.8606\n"
           "ID<8>\n"
           "Small<u8>\n"
           "Scale\n";
}

inline std::string Xml()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<DBCFile>
  <Table name="Mixed.dbc"><Note>every type</Note><Fields>
    <Field position="0" type="integer">Id</Field>
    <Field position="1" type="string">Name</Field>
    <Field position="2" type="float">Scale</Field>
    <Field position="3" type="bit">Flags</Field>
    <Field position="4" type="byte">Level</Field>
    <Field position="5" type="cstring">Inline</Field>
    <Field position="6" type="amount" skipbyte="4">Count</Field>
    <Field position="9" type="integer"/>
  </Fields></Table>
  <Table name="Strings.dbc"><Fields>
    <Field position="0" type="string">A</Field>
    <Field position="1" type="string">B</Field>
    <Field position="2" type="string">C</Field>
    <Field position="3" type="string">D</Field>
  </Fields></Table>
  <Table name="Narrow.dbc"><Fields>
    <Field position="0" type="byte">B0</Field>
    <Field position="1" type="cstring">Text</Field>
    <Field position="2" type="byte">B2</Field>
  </Fields></Table>
  <Table name="Sparse.dbc"><Fields>
    <Field position="-3" type="integer">Before</Field>
    <Field position="2" type="integer">Two</Field>
    <Field position="40000" type="float">Far</Field>
  </Fields></Table>
  <Table name="Empty.dbc"><Fields/></Table>
  <Table name="Mixed.wdb"><Fields>
    <Field position="0" type="integer">Id</Field>
    <Field position="1" type="cstring">Name</Field>
    <Field position="2" type="amount" skipbyte="4">Count</Field>
    <Field position="3" type="byte">Level</Field>
    <Field position="4" type="float">Scale</Field>
    <Field position="5" type="bit">Flags</Field>
    <Field position="6" type="string">Offset</Field>
  </Fields></Table>
  <Table name="Amounts.wdb"><Fields>
    <Field position="0" type="amount" skipbyte="1">Forward</Field>
    <Field position="1" type="amount" skipbyte="-4">Back</Field>
    <Field position="2" type="integer">After</Field>
  </Fields></Table>
  <Table name="Gap.wdb"><Fields>
    <Field position="0" type="integer">Id</Field>
    <Field position="2" type="integer">Two</Field>
  </Fields></Table>
  <Table name="Big.wdb"><Fields>
    <Field position="0" type="amount" skipbyte="2147483647">Huge</Field>
    <Field position="1" type="cstring">Name</Field>
  </Fields></Table>
  <Table name="Empty.wdb"><Fields/></Table>
</DBCFile>
)";
}

} // namespace TableDefinitions
