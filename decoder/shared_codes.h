// Value lists and fields that several decoders show alike: bits that must be
// zero, extension bits, the element types and codeset shifts of layer 3, and
// the data-link address of LAPD that V5 frames carry too.
#pragma once

#include "context.h"
#include "strings_core.h"
#include "strings_l2.h"
#include "strings_l3.h"

namespace qxdec {

// Reserved or spare bits: 0 shows nothing, any other value is not allowed.
inline constexpr tCodeText kReservedZero[] = {{0, IDS_EMPTY}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// An extension bit that must mark the final octet.
inline constexpr tCodeText kFinalOctetOnly[] = {{1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// An extension bit that may mark either.
inline constexpr tCodeText kExtendedOrFinal[] = {
    {0, IDS_OCTET_EXTENDED}, {1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_CONSTANT}};
inline constexpr tCodeText kCodingUnknown[] = {{0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};

// Layer-3 elements: variable length or single octet, and the shift to another codeset.
inline constexpr tCodeText kIeTypes[] = {
    {0, IDS_IE_TYPE_VARIABLE}, {1, IDS_IE_TYPE_SINGLE}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
inline constexpr tCodeText kShiftNames[] = {{1, IDS_SHIFT}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
inline constexpr tCodeText kShiftProcedures[] = {
    {0, IDS_LOCKING_SHIFT}, {1, IDS_NON_LOCKING_SHIFT}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
inline constexpr tCodeText kCodesets[] = {
    {0, IDS_CODESET_Q931}, {1, IDS_RESERVED},         {2, IDS_RESERVED},      {3, IDS_RESERVED},
    {4, IDS_CODESET_ISO},  {5, IDS_CODESET_NATIONAL}, {6, IDS_CODESET_LOCAL}, {7, IDS_CODESET_USER},
    {0, IDS_NONE},         {0, IDS_CODING_UNKNOWN},
};

// The data-link address: C/R read by the direction, and the EA bits of its
// first and second octet.
inline constexpr tCodeText kCrUserToNet[] = {
    {0, IDS_CR_CMD_UN}, {1, IDS_CR_RSP_UN}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
inline constexpr tCodeText kCrNetToUser[] = {
    {1, IDS_CR_CMD_NU}, {0, IDS_CR_RSP_NU}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
inline constexpr tFieldDesc kCrUN = {
    0x02, 1, {"%1u    ", IDS_LBL_CR, kCrUserToNet, nullptr, 1, 10, 9, 10, 9}};
inline constexpr tFieldDesc kCrNU = {
    0x02, 1, {"%1u    ", IDS_LBL_CR, kCrNetToUser, nullptr, 1, 10, 9, 10, 9}};
inline constexpr tFieldDesc kEa1 = {
    0x01, 0, {"%1u    ", IDS_LBL_EA, kExtendedOrFinal, nullptr, 1, 10, 10, 10, 10}};
inline constexpr tFieldDesc kEa2 = {
    0x01, 0, {"%1u    ", IDS_LBL_EA, kFinalOctetOnly, nullptr, 1, 10, 10, 10, 10}};

} // namespace qxdec
