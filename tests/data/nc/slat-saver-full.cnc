( JOB1 )
( CONFIGURATION - Sample Laser )
( March 07, 2026   02:05 PM )
( Material = MS 0.125 )
G20
#120=24.000(SHEET WIDTH FOR CUTOFFS)
#121=48.000(SHEET LENGTH FOR CUTOFFS)
M42
M98 P100( Sheet 1 )
M98 P101( Sheet 2 )
M98 P102( Sheet 3 )
M42
M30
:100
( Sheet 1 )
( Layout 1 )
( Sheet name = 48.000 in. x 24.000 in. )
( Slat saver offsets: 0.000, 0.000 )
( Total parts on sheet = 4 )
(   Part - plate = 3 )
(     Order - A-7 )
(   Part - tab = 1 )
( Clamp 1 =  X[20.000 - 24.000]  Y[0.000 - 2.000] )
( Clamp 2 =  X[70.000 - 74.000]  Y[0.000 - 2.000] )
M42
M50
G90
G53X1Y0.7
G92X0Y0
M98 P1000( plate )
/M47
G53X4Y2.3
G92X0Y0
M98 P1001( tab )
M47
G53X30.3Y1
G92X0Y0
G68X0Y0R90
M98 P1000( plate )
G69
M47
G53X47Y12.7
G92X0Y0
M98 P1002( plate )
M42
( Sheet Cutoffs )
G90
G69
G92X#5021Y#5022
G89 P MS-3
G0X36Y-0.1
G84
F220
G1Y[#120+0.100]
M35
M47P2000
M42
M50
M99
:101
( Sheet 2 )
( Layout 1 )
( Sheet name = 48.000 in. x 24.000 in. )
( Slat saver offsets: 0.250, 0.250 )
( Total parts on sheet = 4 )
(   Part - plate = 3 )
(     Order - A-7 )
(   Part - tab = 1 )
( Clamp 1 =  X[20.000 - 24.000]  Y[0.000 - 2.000] )
( Clamp 2 =  X[70.000 - 74.000]  Y[0.000 - 2.000] )
M42
M50
G90
G53X1.25Y0.95
G92X0Y0
M98 P1000( plate )
/M47
G53X4.25Y2.55
G92X0Y0
M98 P1001( tab )
M47
G53X30.55Y1.25
G92X0Y0
G68X0Y0R90
M98 P1000( plate )
G69
M47
G53X47.25Y12.95
G92X0Y0
M98 P1002( plate )
M42
( Sheet Cutoffs )
G90
G69
G92X#5021Y#5022
G0X36.25Y-0.1
G84
G1Y[#120+0.100]
M35
M47P2000
M42
M50
M99
:102
( Sheet 3 )
( Layout 1 )
( Sheet name = 48.000 in. x 24.000 in. )
( Slat saver offsets: 0.500, 0.500 )
( Total parts on sheet = 4 )
(   Part - plate = 3 )
(     Order - A-7 )
(   Part - tab = 1 )
( Clamp 1 =  X[20.000 - 24.000]  Y[0.000 - 2.000] )
( Clamp 2 =  X[70.000 - 74.000]  Y[0.000 - 2.000] )
M42
M50
G90
G53X1.5Y1.2
G92X0Y0
M98 P1000( plate )
/M47
G53X4.5Y2.8
G92X0Y0
M98 P1001( tab )
M47
G53X30.8Y1.5
G92X0Y0
G68X0Y0R90
M98 P1000( plate )
G69
M47
G53X47.5Y13.2
G92X0Y0
M98 P1002( plate )
M42
( Sheet Cutoffs )
G90
G69
G92X#5021Y#5022
G0X36.5Y-0.1
G84
G1Y[#120+0.100]
M35
M47P2000
M42
M50
M99
:1000( PART:plate )
( ORDER:A-7 )
( ID:1 )
( Part Number - Deburr )
G89 P MS-3
G0X6Y3.3
G84
G41G1X6.5F220
G3I-1.5
G40
M35
/M47
G0X7.5Y1.55
G84
G41G1Y1.3F110
G1X7.55F176
G1X7.6F110
G1X9F220
G1Y5.3
M35
( Micro Weld )
G89 P WELD-1 (Weld Library)
G0X9Y5.2
G84T6
M35
G89 P MS-3
G0X9Y5.3
G85
G1X8.95F176
G1X8.9F110
G1X7.5F220
G1Y1.45
G1Y1.4F176
G1Y1.35F110
G1Y1.3F44
G40
M35
/M47
G89 P MS-2
G0X1Y1.3
G85
G1X2.5F210
M35
/M47
G89 P MS-1
G0X0Y0
G84
G42G1Y0.3G9F200
G1X10
G1Y6.3
G1X0
G1Y0.3
G40
M35
M99( PART END )
:1001( PART:tab )
( ID:1 )
G89 P MS-1
G84
G42G1Y0.2F200
G1X2
G1Y1.2
G1X0
G1Y0.2
G40
M35
M99( PART END )
:1002( PART:plate )
( ORDER:A-7 )
( ID:1 )
( Mirror Image )
( Part Number - Deburr )
G89 P MS-3
G0X-6Y3.3
G84
G42G1X-6.5F220
G2I1.5
G40
M35
/M47
G0X-7.5Y1.55
G84
G42G1Y1.3F110
G1X-7.55F176
G1X-7.6F110
G1X-9F220
G1Y5.3
M35
( Micro Weld )
G89 P WELD-1 (Weld Library)
G0X-9Y5.2
G84T6
M35
G89 P MS-3
G0X-9Y5.3
G85
G1X-8.95F176
G1X-8.9F110
G1X-7.5F220
G1Y1.45
G1Y1.4F176
G1Y1.35F110
G1Y1.3F44
G40
M35
/M47
G89 P MS-2
G0X-1Y1.3
G85
G1X-2.5F210
M35
/M47
G89 P MS-1
G0X0Y0
G84
G41G1Y0.3G9F200
G1X-10
G1Y6.3
G1X-0
G1Y0.3
G40
M35
M99( PART END )
