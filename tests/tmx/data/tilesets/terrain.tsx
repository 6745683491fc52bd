<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="terrain" tilewidth="16" tileheight="16" spacing="2" margin="2" tilecount="4" columns="2">
 <properties>
  <property name="material" value="stone"/>
 </properties>
 <image source="../images/tiles.png" width="38" height="38"/>
 <tile id="3" type="marker">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
