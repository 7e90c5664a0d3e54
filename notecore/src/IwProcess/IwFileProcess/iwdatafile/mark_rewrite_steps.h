#pragma once
// The rewrite steps of the mark chain up to 20220013, each a record of the rewrite engine in the
// mark layout (type word "mark", MAINLAYER the only layer, no styles or covers):
//
//   step  reads                   writes    page reader  FIVESTAR  begin          differences
//   1     anything before 20200003 20200007  old layout   dropped   -
//   2     20200003                20200007  old layout   dropped   exists (21)
//   3     20200005                20200007  full         dropped   exists (21)
//   4     20200006                20200007  full         as read   exists (21)    a blank before
//                                                                                  ".errno:" of the
//                                                                                  stale sibling; seek
//                                                                                  to the end (38)
//   5     20200007                20200008  full         as read   exists (21)    "page has no mainlayer"
//   6     20200008                20210009  full         as read   backup (35)
//   7     20210009                20210010  full         as read   backup (35)    keyword and title lists
//                                                                                  (51, count check 13),
//                                                                                  stop test per page,
//                                                                                  strokes regrouped by layer
//   9     20220011                20220013  full         as read   backup (35)    as 7 without the
//                                                                                  regrouping; DIRTY, a new
//                                                                                  FILE_ID and PAGEIDs; seek
//                                                                                  to the end (38)
//
// Steps 1 to 6 never look at the stop flag; 7 and 9 test it at every page and clear it when
// they stop (52). Every step takes a page's strokes through the stroke source of the mark's
// version and copies its recognition, external-link and id-table blocks.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>

namespace notecore {

RewriteStep updateFileForMark1Step();
RewriteStep updateFileForMark2Step();
RewriteStep updateFileForMark3Step();
RewriteStep updateFileForMark4Step();
RewriteStep updateFileForMark5Step();
RewriteStep updateFileForMark6Step();
RewriteStep updateFileForMark7Step();
RewriteStep updateFileForMark9Step();

std::int32_t updateFileForMark1(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFileForMark2(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFileForMark3(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFileForMark4(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFileForMark5(IwDataFile& dataFile, IwCommon& common, std::string path);
std::int32_t updateFileForMark6(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);
std::int32_t updateFileForMark7(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);
std::int32_t updateFileForMark9(IwDataFile& dataFile, IwCommon& common, std::string path, std::string bakPath);

}  // namespace notecore
