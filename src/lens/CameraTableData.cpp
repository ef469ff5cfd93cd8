// The built-in camera bodies. Widths are in hundredths of a millimetre; a zero
// shape width means the full SensorWidth applies.
#include "lens/CameraTableData.h"

namespace kelvaro {

// The tables keep the layout of the tables they are.
// clang-format off
namespace {

constexpr const char* kResolutionsA =
    "6144x4080:2997,4608x3056:2997,3072x2040:2997,4800x3200:2341,3600x2400:2341,"
    "2400x1600:2341,6144x4912:2997,4608x3680:2997,3072x2456:2997,6720x3776:3278,"
    "5040x2832:3278,3360x1888:3278,4800x2704:2341,3600x2024:2341,2400x1352:2341,";
// Only two widths appear here. 3936x2624 is larger than 3752x2504, yet it takes 23.49 mm while
// 3752x2504 takes 29.88 mm, so only the exact pair of sides picks the width; no size threshold
// could do the same.
constexpr const char* kResolutionsB =
    "5008x3336:2988,3752x2504:2988,3936x2624:2349,2944x1968:2349,1968x1312:2349,";
// All six entries give 23.49 mm. The first three are also in kResolutionsB with the same width, so
// for these sizes the rows marked 57 and 58 agree, even though their other entries differ.
constexpr const char* kResolutionsC =
    "3936x2624:2349,2944x1968:2349,1968x1312:2349,3936x2224:2349,2944x1664:2349,"
    "1968x1112:2349,";
// Two runs of three: the 3968x2640 run takes 23.55 mm and the 5056x4032 run takes 30.01 mm, both
// below the 3590 SensorWidth of the row marked 59.
constexpr const char* kResolutionsD =
    "3968x2640:2355,2976x1976:2355,1984x1320:2355,5056x4032:3001,3792x3024:3001,"
    "2528x2016:3001,";
// Four runs of three. Both 3552x2832 and 3552x2368 give 30.05 mm, while 3200x2128 gives 23.38 mm.
// 1392x920 is listed exactly as written, so only an image of that exact size matches it.
constexpr const char* kResolutionsE =
    "2784x1848:2355,2080x1384:2355,1392x920:2355,3552x2832:3005,2656x2120:3005,"
    "1776x1416:3005,3552x2368:3005,2656x1776:3005,1776x1184:3005,3200x2128:2338,"
    "2400x1592:2338,1600x1064:2338,";
// In the 4928x2768 run the width is 3600, the same as the SensorWidth of the row marked 61, so for
// those sizes the whole sensor width applies. The other runs take 29.92 or 23.38 mm.
constexpr const char* kResolutionsF =
    "4096x2720:2992,3072x2040:2992,2048x1360:2992,3200x2128:2338,2400x1592:2338,"
    "1600x1064:2338,4096x3280:2992,3072x2456:2992,2048x1640:2992,4928x2768:3600,"
    "3696x2072:3600,2464x1384:3600,3200x1792:2338,2400x1344:2338,1600x896:2338,";
// Every entry here takes 18.80 mm, against the 2350 SensorWidth of the row marked 62.
constexpr const char* kResolutionsG =
    "4800x3200:1880,3600x2400:1880,2400x1600:1880,4800x2696:1880,3600x2024:1880,"
    "2400x1344:1880,";
// This holds the same text as kResolutionsG but is its own constant, used by the row marked 63.
// Editing one of the two changes only the row that points at it.
constexpr const char* kResolutionsH =
    "4800x3200:1880,3600x2400:1880,2400x1600:1880,4800x2696:1880,3600x2024:1880,"
    "2400x1344:1880,";

}  // namespace

// clang-format off
const std::array<CameraRow, kBuiltInCameraCount> kCameraRows = {{
//  name, sensor width, resolutions, width 3:2, width 4:3, width 16:9, width 1:1
    {"Default DX camera - Canon", 2230, "", 0, 0, 0, 0},  // 1
    {"Default DX camera - Nikon, Pentax, Sony", 2350, "", 0, 0, 0, 0},  // 2
    {"4/3 and micro 4/3 camera", 1730, "", 0, 0, 0, 0},  // 3
    {"FX camera in DX crop mode", 2350, "", 0, 0, 0, 0},  // 4
    {"FX camera in 1.2x or 5:4 crop mode", 3000, "", 0, 0, 0, 0},  // 5
    {"Medium format camera", 5800, "", 0, 0, 0, 0},  // 6
    {"Blackmagic Pocket Cinema Camera", 1248, "", 0, 0, 0, 0},  // 7
    {"Blackmagic Studio Camera HD", 1248, "", 0, 0, 0, 0},  // 8
    {"Blackmagic Cinema Camera EF/MFT", 1581, "", 0, 0, 0, 0},  // 9
    {"Blackmagic URSA, Production Camera 4K", 2112, "", 0, 0, 0, 0},  // 10
    {"Canon EOS 5D, 5D Mark II, 5D Mark III, 6D", 3600, "", 0, 0, 0, 0},  // 11
    {"Canon EOS 5DS, 5DS R", 3600, "", 0, 0, 0, 0},  // 12
    {"Canon EOS-1D C, 1D X, 1D X Mark II", 3600, "", 0, 0, 0, 0},  // 13
    {"Canon EOS-1Ds Mark II, 1Ds Mark III", 3600, "", 0, 0, 0, 0},  // 14
    {"Canon EOS-1Ds", 3580, "", 0, 0, 0, 0},  // 15
    {"Canon EOS-1D, 1D Mark II", 2870, "", 0, 0, 0, 0},  // 16
    {"Canon EOS-1D Mark II N, 1D Mark III", 2870, "", 0, 0, 0, 0},  // 17
    {"Canon EOS-1D Mark IV", 2790, "", 0, 0, 0, 0},  // 18
    {"Canon EOS D30, D60, 300D, 10D", 2270, "", 0, 0, 0, 0},  // 19
    {"Canon EOS 350D, 450D", 2220, "", 0, 0, 0, 0},  // 20
    {"Canon EOS 40D, 400D, 1000D, 1100D", 2220, "", 0, 0, 0, 0},  // 21
    {"Canon EOS Digital Rebel, Digital Rebel XT", 2220, "", 0, 0, 0, 0},  // 22
    {"Canon EOS Digital Rebel XS, Rebel XSi", 2220, "", 0, 0, 0, 0},  // 23
    {"Canon EOS Kiss Digital, Kiss Digital N", 2220, "", 0, 0, 0, 0},  // 24
    {"Canon EOS Kiss F Digital", 2220, "", 0, 0, 0, 0},  // 25
    {"Canon EOS Rebel T3, Rebel XTi", 2220, "", 0, 0, 0, 0},  // 26
    {"Canon EOS Rebel T2i, Rebel T1i", 2220, "", 0, 0, 0, 0},  // 27
    {"Canon EOS Kiss X50, Kiss X2, Kiss Digital X", 2220, "", 0, 0, 0, 0},  // 28
    {"Canon EOS 50D, 60D, 60Da, 100D, 1200D", 2230, "", 0, 0, 0, 0},  // 29
    {"Canon EOS 1300D, Rebel T6", 2230, "", 0, 0, 0, 0},  // 30
    {"Canon EOS 500D, 550D, 600D, 650D, 7D", 2230, "", 0, 0, 0, 0},  // 31
    {"Canon EOS Rebel SL1, 700D, Rebel T5i, M", 2230, "", 0, 0, 0, 0},  // 32
    {"Canon EOS Rebel T3i, Rebel T4i, Rebel T5", 2230, "", 0, 0, 0, 0},  // 33
    {"Canon EOS Kiss X3, Kiss X4, Kiss X5", 2230, "", 0, 0, 0, 0},  // 34
    {"Canon EOS Kiss X6i, Kiss X70", 2230, "", 0, 0, 0, 0},  // 35
    {"Canon EOS 750D, Rebel T6i, Kiss X8i", 2230, "", 0, 0, 0, 0},  // 36
    {"Canon EOS 760D, Rebel T6s, EOS 8000D", 2230, "", 0, 0, 0, 0},  // 37
    {"Canon EOS M3, M10", 2230, "", 0, 0, 0, 0},  // 38
    {"Canon EOS 70D, 80D, 30D, 20Da, 20D", 2250, "", 0, 0, 0, 0},  // 39
    {"Fujifilm X-E1, X-E2, X-M1, X-Pro1, X-Pro2", 2360, "", 0, 0, 0, 0},  // 40
    {"Fujifilm X-T1, X-T10, X-T1 IR", 2360, "", 0, 0, 0, 0},  // 41
    {"Fujifilm X-A1, X-A2, X-E2S", 2360, "", 0, 0, 0, 0},  // 42
    {"Fujifilm FinePix IS Pro, S1 Pro", 2300, "", 0, 0, 0, 0},  // 43
    {"Fujifilm FinePix S2 Pro, S3 Pro, S5 Pro", 2300, "", 0, 0, 0, 0},  // 44
    {"Hasselblad X1D", 4400, "", 0, 0, 0, 0},  // 45
    {"Kodak DCS Pro SLR/c, SLR/n, 14n", 3600, "", 0, 0, 0, 0},  // 46
    {"Kodak Pixpro S-1", 1730, "", 0, 0, 0, 1300},  // 47
    {"Konica Minolta Maxxum 7D, Dynax 7D", 2350, "", 0, 0, 0, 0},  // 48
    {"Konica Minolta Alpha-7 Digital", 2350, "", 0, 0, 0, 0},  // 49
    {"Konica Minolta Maxxum 5D, Dynax 5D", 2350, "", 0, 0, 0, 0},  // 50
    {"Leica T Typ 701", 2360, "", 0, 0, 0, 0},  // 51
    {"Leica S2", 4500, "", 0, 0, 0, 0},  // 52
    {"Leica M8, M8.2", 2700, "", 0, 0, 0, 0},  // 53
    {"Leica M, M-E, M-Monochrom, M9-P, M9", 3600, "", 0, 0, 0, 0},  // 54
    {"Leica M-Monochrom (Typ 246)", 3580, "", 0, 0, 0, 0},  // 55
    {"Nikon D800, D800E, D810, D810A", 3590, kResolutionsA, 0, 0, 0, 0},  // 56
    {"Nikon D750", 3590, kResolutionsB, 0, 0, 0, 0},  // 57
    {"Nikon D600, D610", 3590, kResolutionsC, 0, 0, 0, 0},  // 58
    {"Nikon D3x, D5", 3590, kResolutionsD, 0, 0, 0, 0},  // 59
    {"Nikon Df, D3, D3s, D700", 3600, kResolutionsE, 0, 0, 0, 0},  // 60
    {"Nikon D4, D4s", 3600, kResolutionsF, 0, 0, 0, 0},  // 61
    {"Nikon D3300, D5200, D5300", 2350, kResolutionsG, 0, 0, 0, 0},  // 62
    {"Nikon D7100, D7200, D500", 2350, kResolutionsH, 0, 0, 0, 0},  // 63
    {"Nikon D3200", 2320, "", 0, 0, 0, 0},  // 64
    {"Nikon D200, D300, D300s", 2360, "", 0, 0, 0, 0},  // 65
    {"Nikon D60,D80,D90", 2360, "", 0, 0, 0, 0},  // 66
    {"Nikon D3000, D5000, D5100, D7000", 2360, "", 0, 0, 0, 0},  // 67
    {"Nikon D3100", 2310, "", 0, 0, 0, 0},  // 68
    {"Nikon D1, D1H, D1X, D2H, D2Hs, D2Xs, D2X", 2370, "", 0, 0, 0, 0},  // 69
    {"Nikon D40, D40S, D50, D70, D70s, D100", 2370, "", 0, 0, 0, 0},  // 70
    {"Nikon 1 (J, V, S and AW series)", 1320, "", 0, 0, 0, 0},  // 71
    {"Olympus 4/3 and m4/3 cameras", 1730, "", 0, 0, 0, 1300},  // 72
    {"Panasonic Lumix m4/3 cameras, except GH1", 1730, "", 0, 0, 0, 1300},  // 73
    {"Panasonic Lumix DMC-GH1", 1889, "", 1792, 1736, 1889, 1299},  // 74
    {"Pentax 645Z, 645D", 4400, "", 0, 0, 0, 0},  // 75
    {"Pentax K-1", 3590, "", 0, 0, 0, 0},  // 76
    {"Pentax K-3, K-3 II, K-S1, K-S2, K-70", 2350, "", 0, 0, 0, 0},  // 77
    {"Pentax K-5, K-5 II, K-5 IIs", 2370, "", 0, 0, 0, 0},  // 78
    {"Pentax K-50, K-500, K-30, K-01", 2370, "", 0, 0, 0, 0},  // 79
    {"Pentax K-r, K-x", 2360, "", 0, 0, 0, 0},  // 80
    {"Pentax K-7, K20D", 2340, "", 0, 0, 0, 0},  // 81
    {"Pentax K100D Super, K10D, K100D, K110D", 2350, "", 0, 0, 0, 0},  // 82
    {"Pentax K-m, K2000, K200D", 2350, "", 0, 0, 0, 0},  // 83
    {"Pentax *ist D, *ist DL, *ist DS", 2350, "", 0, 0, 0, 0},  // 84
    {"Pentax *ist DL2, *ist DS2", 2350, "", 0, 0, 0, 0},  // 85
    {"Samsung NX30, NX300, NX300M, NX3000", 2350, "", 0, 0, 0, 0},  // 86
    {"Samsung GX-10, GX-1L, GX-1S, Galaxy NX", 2350, "", 0, 0, 0, 0},  // 87
    {"Samsung NX20, NX200, NX210", 2350, "", 0, 0, 0, 0},  // 88
    {"Samsung NX2000, NX1100, NX500", 2350, "", 0, 0, 0, 0},  // 89
    {"Samsung NX10, NX11, NX100, NX5, GX-20", 2340, "", 0, 0, 0, 0},  // 90
    {"Sigma SD1, SD1 Merrill", 2400, "", 0, 0, 0, 0},  // 91
    {"Sigma sd Quattro", 2350, "", 0, 0, 0, 0},  // 92
    {"Sigma sd Quattro H", 2700, "", 0, 0, 0, 0},  // 93
    {"Sigma SD9, SD10, SD14, SD15", 2070, "", 0, 0, 0, 0},  // 94
    {"Sony Alpha 7, Alpha 7S, SLT-A99", 3580, "", 0, 0, 0, 0},  // 95
    {"Sony Alpha 7S II", 3560, "", 0, 0, 0, 0},  // 96
    {"Sony Alpha 7 II", 3580, "", 0, 0, 0, 0},  // 97
    {"Sony Alpha 7R, Alpha 7R II", 3590, "", 0, 0, 0, 0},  // 98
    {"Sony Alpha A850, Alpha A900", 3590, "", 0, 0, 0, 0},  // 99
    {"Sony Alpha a5000", 2320, "", 0, 0, 0, 0},  // 100
    {"Sony Alpha A550, Alpha A450", 2340, "", 0, 0, 0, 0},  // 101
    {"Sony Alpha NEX-3", 2340, "", 0, 0, 0, 0},  // 102
    {"Sony Alpha NEX-F3, Alpha NEX-C3", 2340, "", 0, 0, 0, 0},  // 103
    {"Sony Alpha NEX-5, Alpha NEX-5N", 2340, "", 0, 0, 0, 0},  // 104
    {"Sony Alpha NEX-5R, Alpha NEX-5T", 2340, "", 0, 0, 0, 0},  // 105
    {"Sony Alpha A230, Alpha A290", 2350, "", 0, 0, 0, 0},  // 106
    {"Sony Alpha A330, Alpha A390, Alpha a3500", 2350, "", 0, 0, 0, 0},  // 107
    {"Sony Alpha A500, Alpha A560", 2350, "", 0, 0, 0, 0},  // 108
    {"Sony Alpha A580, Alpha A700", 2350, "", 0, 0, 0, 0},  // 109
    {"Sony Alpha NEX-3N, Alpha a6300", 2350, "", 0, 0, 0, 0},  // 110
    {"Sony Alpha NEX-6, Alpha NEX-7", 2350, "", 0, 0, 0, 0},  // 111
    {"Sony Alpha a6000, Alpha a3000", 2350, "", 0, 0, 0, 0},  // 112
    {"Sony SLT-A33, SLT-A35, SLT-A37", 2350, "", 0, 0, 0, 0},  // 113
    {"Sony SLT-A55, SLT-A57, SLT-A65, SLT-A68", 2350, "", 0, 0, 0, 0},  // 114
    {"Sony SLT-A77, SLT-A77 II", 2350, "", 0, 0, 0, 0},  // 115
    {"Sony Alpha A300, Alpha A350, Alpha A380", 2360, "", 0, 0, 0, 0},  // 116
    {"Sony Alpha A200, Alpha A100", 2360, "", 0, 0, 0, 0},  // 117
    {"Sony Alpha QX1", 2320, "", 0, 0, 0, 0},  // 118
}};
// clang-format on

// clang-format on

}  // namespace kelvaro
