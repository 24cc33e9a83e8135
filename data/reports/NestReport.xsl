<?xml version="1.0"?>
<!-- Shows a nest production report (".report.xml") as an HTML page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/CNCReport">
    <html>
      <head>
        <title>Production Report</title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; }
          table { border-collapse: collapse; margin-bottom: 1em; }
          th, td { border: 1px solid #888; padding: 2px 6px; text-align: left; }
          th { background: #ccc; }
        </style>
      </head>
      <body>
        <h1>Production Report</h1>
        <table>
          <tr><th>Program Name</th><td><xsl:value-of select="@ProgramName"/></td></tr>
          <tr><th>Creation Date</th><td><xsl:value-of select="@DateTime"/></td></tr>
          <tr><th>Configuration File</th><td><xsl:value-of select="@Config"/></td></tr>
          <tr><th>Material</th><td><xsl:value-of select="@Material"/></td></tr>
          <tr><th>Process Library Files</th><td><xsl:value-of select="@MaterialLibrary"/></td></tr>
          <tr><th>Total Sheets</th><td><xsl:value-of select="@TotalSheets"/></td></tr>
          <tr><th>Average Utilization</th><td><xsl:value-of select="@AverageUtilization"/>%</td></tr>
          <tr><th>Total Estimated Run Time</th><td><xsl:value-of select="@TotalTime"/></td></tr>
          <tr><th>Total Part Weight</th><td><xsl:value-of select="@TotalPartWeight"/> lb.</td></tr>
        </table>

        <h2>Sheet Totals</h2>
        <table>
          <tr><th>Name</th><th>Quantity</th><th>Grain</th></tr>
          <xsl:for-each select="RawMaterial/RawSheet">
            <tr><td><xsl:value-of select="@name"/></td><td><xsl:value-of select="@Quantity"/></td>
              <td><xsl:value-of select="@Grain"/></td></tr>
          </xsl:for-each>
        </table>

        <h2>Part Totals</h2>
        <table>
          <tr><th>Name</th><th>Total Number</th><th>Minimum Quantity</th><th>Filler Quantity</th><th>Order</th>
            <th>Extents (in.)</th><th>Run Time per Part</th><th>Total Run Time</th><th>Weight (lb.)</th>
            <th>Setup Notes</th></tr>
          <xsl:for-each select="PartSummary/Summary">
            <tr>
              <td class="part"><xsl:value-of select="@name"/></td>
              <td><xsl:value-of select="@Total"/></td>
              <td><xsl:value-of select="@Minimum"/></td>
              <td><xsl:value-of select="@Filler"/></td>
              <td><xsl:value-of select="@Order"/></td>
              <td><xsl:if test="@XDim"><xsl:value-of select="@XDim"/> x <xsl:value-of select="@YDim"/></xsl:if></td>
              <td><xsl:value-of select="@RunTime"/></td>
              <td><xsl:if test="@RunTimeTotal"><xsl:value-of select="@RunTimeTotal"/>
                (<xsl:value-of select="@RunTimePercent"/>%)</xsl:if></td>
              <td><xsl:if test="@Weight"><xsl:value-of select="@Weight"/>, total <xsl:value-of select="@TotalWeight"/>
                (<xsl:value-of select="@WeightPercent"/>%)</xsl:if></td>
              <td><xsl:for-each select="SetupNote"><xsl:value-of select="@label"/>
                <xsl:text> </xsl:text><xsl:value-of select="@value"/><br/></xsl:for-each></td>
            </tr>
          </xsl:for-each>
        </table>

        <xsl:for-each select="CutSheets/Sheet">
          <h2>Sheet <xsl:value-of select="@number"/></h2>
          <table>
            <tr><th>Name</th><td><xsl:value-of select="@name"/></td><th>Grain Direction</th>
              <td><xsl:value-of select="@Grain"/></td></tr>
            <tr><th>Copies</th><td><xsl:value-of select="@Copies"/></td><th>Layout Number</th>
              <td><xsl:value-of select="@Layout"/></td></tr>
            <tr><th>Utilization</th><td><xsl:value-of select="@Utilization"/>%</td><th>Run Time</th>
              <td><xsl:value-of select="@RunTime"/></td></tr>
            <tr><th>Rapid Distance</th><td><xsl:value-of select="@RapidDistance"/> in.</td>
              <th>Contouring Distance</th><td><xsl:value-of select="@CutDistance"/> in.</td></tr>
          </table>
          <table>
            <tr><th>Parts On Sheet</th><th>Quantity</th></tr>
            <xsl:for-each select="Parts/Part">
              <tr><td><xsl:value-of select="@name"/></td><td><xsl:value-of select="@Quantity"/></td></tr>
            </xsl:for-each>
          </table>
          <xsl:if test="ClampZones/Zone">
            <table>
              <tr><th>Clamp Zones</th><th>Min X</th><th>Min Y</th><th>Max X</th><th>Max Y</th></tr>
              <xsl:for-each select="ClampZones/Zone">
                <tr><td/><td><xsl:value-of select="@minX"/></td><td><xsl:value-of select="@minY"/></td>
                  <td><xsl:value-of select="@maxX"/></td><td><xsl:value-of select="@maxY"/></td></tr>
              </xsl:for-each>
            </table>
          </xsl:if>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
