( JOB1 )
( CONFIGURATION - Sample Laser )
( March 07, 2026   02:05 PM )
( Material = MS 0.125 )
G20
#120=24.000(SHEET WIDTH FOR CUTOFFS)
#121=48.000(SHEET LENGTH FOR CUTOFFS)
M42
GOTO1( Goto Sheet )
N1M98 P100( Sheet 1 )
M42
M30
:100
( Sheet 1 )
( Layout 1 )
( Sheet name = 48.000 in. x 24.000 in. )
( Total parts on sheet = 4 )
(   Part - plate = 3 )
(     Order - A-7 )
(   Part - tab = 1 )
( Clamp 1 =  X[20.000 - 24.000]  Y[0.000 - 2.000] )
( Clamp 2 =  X[70.000 - 74.000]  Y[0.000 - 2.000] )
M42
M50
( ============================================================ )
( Start program with material X=0.000 aligned with Machine X0  )
( ============================================================ )
G89 P MS-3
G90
G92X#5021Y#5022
#118=0(PIERCE)
GOTO99001
N98001#118=1(CUT)
N99001G90
GOTO1( Goto Part )
N1
( PART:plate )
( ORDER:A-7 )
( ID:1 )
( Part Number - Deburr )
N2G0X7Y4
IF[#118EQ1]GOTO10002
G84
M35
GOTO3
N10002G85
G1X7.5F220
G41
G3I-1.5
G40
M35
/M47
N3G0X8.5Y2.25
IF[#118EQ1]GOTO10003
G84
M35
GOTO4
N10003G85
G1Y2F110
G41
G1X8.55F176
G1X8.6F110
G1X10F220
G1Y6
M35
( Micro Weld )
G89 P WELD-1 (Weld Library)
G0X10Y5.9
G84T6
M35
G89 P MS-3
G0X10Y6
G85
G1X9.95F176
G1X9.9F110
G1X8.5F220
G1Y2.15
G1Y2.1F176
G1Y2.05F110
G1Y2F44
G40
M35
/M47
N4IF[#118EQ0]GOTO5
G89 P MS-2
G0X2Y2
G85
G1X3.5F210
M35
/M47
N5
G89 P MS-1
G0X1Y0.7
IF[#118EQ1]GOTO10005
G84
M35
GOTO6
N10005G85
G1Y1G9F200
G42
G1X11
G1Y7
G1X1
G1Y1
G40
M35
M47
( PART END )
N6
( PART:tab )
( ID:1 )
N7G0X4Y2.3
IF[#118EQ1]GOTO10007
G84
M35
GOTO8
N10007G85
G1Y2.5F200
G42
G1X6
G1Y3.5
G1X4
G1Y2.5
G40
M35
M47
( PART END )
N8M42
IF[#118EQ0]GOTO98001
( ============================================================ )
( Cut probe holes )
( ============================================================ )
G89 P MS-1
G0X44.25Y20
G84
G3I-0.25
M35
M47
G0X44.25Y4
G84
G3I-0.25
M35
M47
( ============================================================ )
( Etch reference lines in first position )
( ============================================================ )
G89 P MS-2
G0X40Y1
G84
F210
G1Y2G9
G1X41
M35
M42
G0X0Y0
M0
( ============================================================ )
( Reposition sheet so material X=24.000 is aligned with Machine X0  )
( ============================================================ )
N9
G92X#5021Y#5022
#2502=-24.000 (X OFFSET)
#2602=0.000 (Y OFFSET)
G55
( ============================================================ )
( Etch reference lines in second position )
( ============================================================ )
G89 P MS-2
G0X39Y2
G84
G1X40G9
G1Y3
M35
M42
G0X24Y0
M0
( Check alignment of reference lines. )
( If alignment is OK, press Cycle Start to continue, otherwise: )
(  - edit variable assignments 2502 and 2602 as needed above  )
(  - edit goto line in main program to sheet number 1 )
(  - edit goto line at the beginning of sheet to line number 9 )
(  - reload, and restart program. )
( ============================================================ )
#118=0(PIERCE)
GOTO99010
N98010#118=1(CUT)
N99010G90
N10
( PART:plate )
( ORDER:A-7 )
( ID:1 )
( Part Number - Deburr )
N11
G89 P MS-3
G0X27Y7
IF[#118EQ1]GOTO10011
G84
M35
GOTO12
N10011G85
G1Y7.5F220
G41
G3J-1.5
G40
M35
/M47
N12G0X28.75Y8.5
IF[#118EQ1]GOTO10012
G84
M35
GOTO13
N10012G85
G1X29F110
G41
G1Y8.55F176
G1Y8.6F110
G1Y10F220
G1X25
M35
( Micro Weld )
G89 P WELD-1 (Weld Library)
G0X25.1Y10
G84T6
M35
G89 P MS-3
G0X25Y10
G85
G1Y9.95F176
G1Y9.9F110
G1Y8.5F220
G1X28.85
G1X28.9F176
G1X28.95F110
G1X29F44
G40
M35
/M47
N13IF[#118EQ0]GOTO14
G89 P MS-2
G0X29Y2
G85
G1Y3.5F210
M35
/M47
N14
G89 P MS-1
G0X30.3Y1
IF[#118EQ1]GOTO10014
G84
M35
GOTO15
N10014G85
G1X30G9F200
G42
G1Y11
G1X24
G1Y1
G1X30
G40
M35
M47
( PART END )
N15
( PART:plate )
( ORDER:A-7 )
( ID:1 )
( Mirror Image )
( Part Number - Deburr )
N16
G89 P MS-3
G0X41Y16
IF[#118EQ1]GOTO10016
G84
M35
GOTO17
N10016G85
G1X40.5F220
G42
G2I1.5
G40
M35
/M47
N17G0X39.5Y14.25
IF[#118EQ1]GOTO10017
G84
M35
GOTO18
N10017G85
G1Y14F110
G42
G1X39.45F176
G1X39.4F110
G1X38F220
G1Y18
M35
( Micro Weld )
G89 P WELD-1 (Weld Library)
G0X38Y17.9
G84T6
M35
G89 P MS-3
G0X38Y18
G85
G1X38.05F176
G1X38.1F110
G1X39.5F220
G1Y14.15
G1Y14.1F176
G1Y14.05F110
G1Y14F44
G40
M35
/M47
N18IF[#118EQ0]GOTO19
G89 P MS-2
G0X46Y14
G85
G1X44.5F210
M35
/M47
N19
G89 P MS-1
G0X47Y12.7
IF[#118EQ1]GOTO10019
G84
M35
GOTO20
N10019G85
G1Y13G9F200
G41
G1X37
G1Y19
G1X47
G1Y13
G40
M35
M47
( PART END )
N20M42
IF[#118EQ0]GOTO98010
N27021( Sheet Cutoffs )
G90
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
